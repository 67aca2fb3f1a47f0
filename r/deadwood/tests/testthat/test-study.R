# study() against deadwood-cli's own tables, read back: the same columns, the
# same numbers to the last bit.

cli <- function() {
  path <- Sys.getenv("DEADWOOD_CLI")
  if (!nzchar(path) || !file.exists(path)) skip("DEADWOOD_CLI does not name the deadwood-cli program")
  path
}

# The study's plots, one file the program refuses among them.
study_files <- function() {
  bad <- fixture("Л,24.5,18,6.3\nЛ,24.5,18\n", "plot_bad.txt")
  plots <- list.files(study_dir(), full.names = TRUE)
  c(plots[1:2], bad, plots[-(1:2)])
}

# The table as texts, its numbers then read by from_chars: each the double
# nearest its shortest text, which is the double the program wrote.
read_table <- function(path, texts = c("file", "error", "figure")) {
  table <- utils::read.csv(path, encoding = "UTF-8", na.strings = "", stringsAsFactors = FALSE,
                           colClasses = "character")
  for (column in setdiff(names(table), texts)) table[[column]] <- deadwood:::.dw_parse_numbers(table[[column]])
  table
}

test_that("study() is deadwood-cli's --csv table", {
  program <- cli()
  files <- study_files()
  for (runs in c(1, 4)) {
    csv <- tempfile(fileext = ".csv")
    status <- system2(program, c("--seed", "7", "-n", runs, "-L", "40", "--conifer", "0,45", "--jobs", "1",
                                 "--csv", shQuote(csv), shQuote(files)), stdout = FALSE, stderr = FALSE)
    expect_identical(status, 1L)  # the bad file
    expected <- read_table(csv)
    s <- study(files, runs = runs, length = 40, conifer = 0.45, seed = 7)
    expect_s3_class(s, "deadwood_study")
    expect_identical(names(s), names(expected))
    expect_identical(nrow(s), length(files))
    for (column in names(s)) {
      if (is.character(s[[column]]))
        expect_identical(enc2utf8(s[[column]]), enc2utf8(expected[[column]]), label = column)
      else
        expect_identical(as.double(s[[column]]), as.double(expected[[column]]), label = paste(column, "runs", runs))
    }
    expect_true(all(is.na(s$error[-3])))
  }
})

test_that("summary() is deadwood-cli's --summary-csv table", {
  program <- cli()
  files <- study_files()
  csv <- tempfile(fileext = ".csv")
  system2(program, c("--seed", "3", "-n", "3", "--jobs", "1", "--summary-csv", shQuote(csv), shQuote(files)),
          stdout = FALSE, stderr = FALSE)
  expected <- read_table(csv)
  s <- summary(study(files, runs = 3, seed = 3))
  expect_identical(attr(s, "files"), length(files))
  expect_identical(names(s), names(expected))
  expect_identical(s$figure, expected$figure)
  expect_identical(as.double(s$plots), expected$plots)
  # The same sums in the same order: the same doubles.
  for (column in c("mean", "sd", "se")) expect_identical(s[[column]], expected[[column]], label = column)
  # The interval's t quantile is R's qt(), the program's is Boost's: for most
  # n they differ in the last bits (at most 1e-14 relative for n up to 2000).
  for (column in c("ci95_low", "ci95_high"))
    expect_equal(s[[column]], expected[[column]], tolerance = 1e-13, label = column)
})

test_that("summary() of a hand-checkable sample", {
  table <- study(study_dir(), seed = 1)[1:3, ]
  table$model1_carbon <- c(2, 4, 9)
  table$error[3] <- "refused"
  s <- summary(table)
  row <- s[s$figure == "model1_carbon", ]
  # 2 and 4: mean 3, sd sqrt(2), se 1, t(0.975, 1) = 12.7062047361747.
  expect_identical(row$plots, 2L)
  expect_identical(c(row$mean, row$sd, row$se), c(3, sqrt(2), 1))
  expect_equal(c(row$ci95_low, row$ci95_high), 3 + c(-1, 1) * 12.7062047361747, tolerance = 1e-14)
  one <- summary(table[1, ])
  expect_true(all(is.na(one[c("sd", "se", "ci95_low", "ci95_high")])))
})

test_that("a folder stands for its data files; a results file among them is passed by", {
  dir <- dirname(fixture("Л,24.5,18,6.3\nХ,20.4,6,9.5\n", "b.txt"))
  file.copy(file.path(study_dir(), "plot001.txt"), file.path(dir, "a.txt"))
  estimate_file <- file.path(dir, "Carbon_a.txt")
  writeLines("Carbon_(t/ha) Volume_(m3/ha) Surface_(m2/ha) Pieces_(1/ha)", estimate_file)
  expect_message(s <- study(dir, seed = 2), "Carbon_a.txt")
  expect_identical(basename(s$file), c("a.txt", "b.txt"))
  expect_identical(s$model2_carbon[2], estimate(file.path(dir, "b.txt"), seed = 2)$model2[["carbon"]])
})
