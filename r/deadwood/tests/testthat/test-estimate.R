test_that("the coefficients are the program's single-precision values", {
  e <- estimate(example_file(), seed = 1, keep_plot = FALSE)
  expect_identical(e$parameters$conifer, 0.49200001358985901)
  expect_identical(e$parameters$deciduous, 0.36100000143051147)
  expect_identical(e$parameters$carbon_fraction, 0.5)
  expect_identical(e$parameters$length, 100L)
  # Whole numbers are rounded halves to even, as the window rounds its boxes.
  # A fraction rounded away is a warning naming the value used.
  expect_warning(expect_warning(e <- estimate(example_file(), length = 30.5, runs = 2.5, seed = 1),
                                "length: \"30.5\" округлено до целого, расчёт идёт с 30", fixed = TRUE),
                 "runs: \"2.5\" округлено до целого, расчёт идёт с 2", fixed = TRUE)
  expect_identical(e$parameters[c("length", "runs")], list(length = 30L, runs = 2L))
  expect_identical(e$warnings[1], "length: \"30.5\" округлено до целого, расчёт идёт с 30")
})

test_that("the same seed gives the same numbers, the seed used is returned", {
  a <- estimate(example_file(), runs = 3, seed = 4294967295)
  b <- estimate(example_file(), runs = 3, seed = a$seed)
  expect_identical(a$seed, 4294967295)
  expect_identical(a[c("model1", "model2", "runs")], b[c("model1", "model2", "runs")])
  timed <- estimate(example_file(), keep_plot = FALSE)
  again <- estimate(example_file(), seed = timed$seed, keep_plot = FALSE)
  expect_identical(timed$model2, again$model2)
})

test_that("a data frame and the same records in a file give the same numbers", {
  # Numbers whose shortest texts take 17 digits or an exponent.
  text <- "Л,13.1,8,2.4\nХ,20.4,6,9.5\nЛ,22.7,7,2.7\nХ,0.30000000000000004,3,0.1\nX,36.1,13,4.8\nЛ,0.00001,0,1234567.5\n"
  path <- fixture(text)
  records <- data.frame(code = c("Л", "Х", "Л", "Х", "X", "Л"),
                        d1 = c(13.1, 20.4, 22.7, 0.1 + 0.2, 36.1, 1e-5), d2 = c(8, 6, 7, 3, 13, 0),
                        length = c(2.4, 9.5, 2.7, 0.1, 4.8, 1234567.5), stringsAsFactors = FALSE)
  from_file <- estimate(path, length = 20, runs = 3, seed = 9)
  from_frame <- estimate(records, length = 20, runs = 3, seed = 9)
  for (part in c("model1", "model2", "runs", "seed", "records", "species", "parameters", "drawing"))
    expect_identical(from_frame[[part]], from_file[[part]], label = part)
  # What read_debris gives goes back in unchanged.
  expect_identical(estimate(read_debris(path), length = 20, runs = 3, seed = 9)$runs, from_file$runs)
  expect_identical(read_debris(path)$d1, records$d1)
})

test_that("the species are counted in the order first met", {
  expect_warning(e <- estimate(fixture("Х,10,5,2\nЛ,12,6,3\nL,14,7,4\nЛ,9,4,2\n"), length = 10, seed = 1),
                 "код породы \"L\" (записей: 1, первая в строке 3) похож на «Л», но считается хвойным", fixed = TRUE)
  expect_identical(e$species, data.frame(code = c("Х", "Л", "L"), records = c(1L, 2L, 1L),
                                         first_line = c(1L, 2L, 3L)))
})

test_that("the drawing is the last run's: the outline, the transect and each piece with its end tick", {
  e <- estimate(example_file(), length = 30, runs = 3, seed = 5, keep_plot = TRUE)
  d <- e$drawing
  expect_identical(c(d$width, d$height), c(32, 32))
  expect_identical(unlist(d$boxes), c(x1 = 0, y1 = 0, x2 = 30, y2 = 30))
  expect_identical(unlist(d$coloured), c(x1 = 15, y1 = 0, x2 = 15, y2 = 30, red = 200L, green = 0L, blue = 0L))
  expect_identical(nrow(d$lines), 2L * as.integer(e$runs$drawn[3]))
  # Not drawing changes no number.
  plain <- estimate(example_file(), length = 30, runs = 3, seed = 5, keep_plot = FALSE)
  expect_null(plain$drawing)
  expect_identical(plain[c("model1", "model2", "runs")], e[c("model1", "model2", "runs")])
  expect_error(plot(plain), class = "deadwood_error")
  path <- tempfile(fileext = ".pdf")
  grDevices::pdf(path)
  expect_invisible(plot(e))
  grDevices::dev.off()
  unlink(path)
})

test_that("model 1's standard errors and intervals are deadwood-cli's --json", {
  one <- fixture("Л,24.5,18,6.3\n")  # one record: an error, no interval
  for (path in c(file.path(study_dir(), "plot001.txt"), example_file(), one)) {
    json <- cli_json(c("--seed", "7", "-n", "3", "-L", "40", shQuote(path)))[[1]]$model1
    e <- estimate(path, runs = 3, length = 40, seed = 7, keep_plot = FALSE)
    quantities <- c("carbon", "volume", "surface", "pieces")
    # c() and [ ] leave out the units attribute.
    expect_identical(c(e$se), vapply(json$se[quantities], json_number, 0), label = path)
    bound <- function(q, i) if (length(json$ci95[[q]]) < i) NA_real_ else json_number(json$ci95[[q]][[i]])
    expected <- cbind(low = vapply(quantities, bound, 0, i = 1), high = vapply(quantities, bound, 0, i = 2))
    # The t quantile is R's qt(), the program's Boost's: the last bits may differ.
    expect_equal(e$ci95[, , drop = FALSE], expected, tolerance = 1e-13, label = path)
  }
  expect_true(all(is.na(estimate(one, seed = 1)$ci95)))
  expect_output(print(estimate(example_file(), seed = 1)), "model1_se")
})

test_that("a plot whose transect crossed nothing gives zeros and no runs", {
  for (text in c("", "\n\n", "Порода;D1;D2;Длина\n", "Участок;Порода;D1;D2;Длина\n4;;;;\n")) {
    expect_message(e <- estimate(fixture(text), runs = 5, seed = 1), "пересечений нет, запас 0")
    expect_true(e$nothing_crossed)
    expect_identical(c(unname(e$model1), unname(e$model2), e$records), rep(0, 9))
    expect_identical(nrow(e$runs), 0L)
    # A plot named on a row with nothing on it stays, a row of NA measurements.
    records <- read_debris(fixture(text))
    expect_identical(nrow(records), if (startsWith(text, "Участок")) 1L else 0L)
    expect_message(e <- estimate(records, runs = 5, seed = 1), "пересечений нет, запас 0")
    expect_identical(c(unname(e$model1), unname(e$model2), e$records), rep(0, 9))
  }
  expect_false(estimate(example_file(), seed = 1)$nothing_crossed)
})

test_that("the crew's deciduous codes give the numbers of the same file written with «Л»", {
  crew <- fixture("Б,24.5,18,6.3\nЕ,20.4,6,9.5\nОс,13.1,8,2.4\nЛ,22.7,7,2.7\n")
  recoded <- fixture("Л,24.5,18,6.3\nЕ,20.4,6,9.5\nЛ,13.1,8,2.4\nЕ,22.7,7,2.7\n")
  a <- estimate(crew, runs = 3, seed = 2, deciduous_codes = "Б, Ос", keep_plot = FALSE)
  b <- estimate(recoded, runs = 3, seed = 2, keep_plot = FALSE)
  expect_identical(a[c("model1", "model2", "runs", "se")], b[c("model1", "model2", "runs", "se")])
  expect_identical(a$parameters$deciduous_codes, c("Б", "Ос"))
  # The warnings an estimate gives, each caught.
  warnings_of <- function(expr) {
    w <- character()
    withCallingHandlers(expr, warning = function(c) {
      w <<- c(w, conditionMessage(c))
      invokeRestart("muffleWarning")
    })
    w
  }
  # Without them, Б and Ос are conifer, and told as deciduous trees' names.
  expect_identical(sub(".*\\) — ", "", warnings_of(plain <- estimate(crew, runs = 3, seed = 2))),
                   rep(paste0("обозначение лиственной породы, но считается хвойным: лиственные — только код «Л»; ",
                              "чтобы считать эти записи лиственными, замените код на «Л»"), 2))
  expect_false(identical(plain$model1, a$model1))
  # With them, a look-alike of each is told, as deadwood-cli tells it.
  slips <- fixture("Б,24.5,18,6.3\nб,20.4,6,9.5\nOc,13.1,8,2.4\n")
  tail <- "», но считается хвойным: лиственные — только коды \"Б\", \"Ос\" (deciduous_codes)"
  expect_identical(warnings_of(e <- estimate(slips, deciduous_codes = "Б,Ос", seed = 2, keep_plot = FALSE)),
                   paste0(slips, ": код породы ", c("\"б\" (записей: 1, первая в строке 2) похож на «Б",
                                                    "\"Oc\" (записей: 1, первая в строке 3) похож на «Ос"), tail))
  expect_identical(e$species$code, c("Б", "б", "Oc"))
  expect_match(refusal(estimate(crew, deciduous_codes = "Б,,Ос")), "^deciduous_codes: .*пустой код породы")
})

test_that("a density table: a (code, class) row before the code's row, which goes before the group's", {
  by_class <- data.frame(code = c("Е", "Е"), decay = c(4, NA), density = c(0.3, 0.4))
  # A row no record takes is told (test-refusals.R); here only the numbers count.
  carbon <- function(text, ...)
    suppressWarnings(estimate(fixture(text), seed = 1, keep_plot = FALSE, ...))$model1[["carbon"]]
  header <- "Порода;D1;D2;Длина;Стадия\n"
  cases <- list(
    list(record = "Е;24,5;18;6,3;4", as = list(conifer = 0.3)),   # its (code, class) row
    list(record = "Е;24,5;18;6,3;2", as = list(conifer = 0.4)),   # its code's row
    list(record = "Е;24,5;18;6,3;", as = list(conifer = 0.4)),    # no class: the code's row
    list(record = "Х;24,5;18;6,3;4", as = list()))                # a code the table does not name
  for (c in cases)
    expect_identical(carbon(paste0(header, c$record, "\n"), densities = by_class),
                     do.call(carbon, c(list(paste0("Е,24.5,18,6.3\n")), c$as)), label = c$record)
  e <- suppressWarnings(estimate(fixture(paste0(header, "Е;24,5;18;6,3;4\n")), seed = 1, densities = by_class))
  expect_match(e$warnings, "строка 3: плотность породы \"Е\" не взята ни одной записью", fixed = TRUE)
  expect_identical(e$parameters$densities,
                   data.frame(code = c("Е", "Е"), decay = c("4", NA), density = c(0.30000001192092896, 0.40000000596046448)))
  expect_match(refusal(estimate(example_file(), densities = data.frame(code = "Е"))), "^densities: ")
})
