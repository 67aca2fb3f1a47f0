# Results computed independently of this program (tests/golden), reproduced
# through estimate() to the last bit.

golden_dir <- function() {
  dir <- Sys.getenv("DEADWOOD_GOLDEN_DIR")
  if (!nzchar(dir) || !file.exists(file.path(dir, "golden.json")))
    skip("DEADWOOD_GOLDEN_DIR does not name the repository's tests/golden")
  dir
}

test_that("every golden case is reproduced bit for bit", {
  dir <- golden_dir()
  cases <- read_json_numbers_exactly(file.path(dir, "golden.json"))$cases
  expect_gt(length(cases), 0)
  text <- function(c, name, otherwise) if (is.null(c[[name]])) otherwise else c[[name]]
  for (c in cases) {
    label <- paste0(c$file, " L", c$length, " runs", c$runs, " seed", c$seed)
    # The boxes' own texts ("0,492"), as the reference was given them.
    e <- estimate(file.path(dir, c$file), length = c$length, runs = c$runs, seed = c$seed,
                  conifer = text(c, "conifer", 0.492), deciduous = text(c, "deciduous", 0.361),
                  carbon_fraction = text(c, "carbon_fraction", 0.5), keep_plot = FALSE)
    x <- c$expected
    expect_identical(e$records, as.integer(x$records), label = label)
    expect_identical(e$model1[["carbon"]], x$model1$carbon, label = paste(label, "model1 carbon"))
    expect_identical(e$model1[["pieces"]], as.double(x$model1$pieces), label = paste(label, "model1 pieces"))
    for (q in c("carbon", "volume", "surface", "pieces"))
      expect_identical(e$model2[[q]], as.double(x$model2[[q]]), label = paste(label, "model2", q))
    expect_identical(nrow(e$runs), length(x$model2$runs), label = label)
    for (i in seq_along(x$model2$runs))
      for (q in c("carbon", "volume", "surface", "pieces", "drawn"))
        expect_identical(e$runs[[q]][i], (if (q == "drawn") as.integer else as.double)(x$model2$runs[[i]][[q]]),
                         label = paste(label, "run", i, q))
  }
})

test_that("numbers give the coefficients of the boxes' texts", {
  dir <- golden_dir()
  path <- file.path(dir, "stand_30.txt")
  # A number is taken as the single-precision value its text would give.
  for (p in list(c(0.492, 0.361, 0.5), c(0.45, 0.38, 0.47))) {
    texts <- sub(".", ",", format(p), fixed = TRUE)
    by_number <- estimate(path, length = 30, conifer = p[1], deciduous = p[2], carbon_fraction = p[3],
                          runs = 2, seed = 11, keep_plot = FALSE)
    by_text <- estimate(path, length = "30", conifer = texts[1], deciduous = texts[2],
                        carbon_fraction = texts[3], runs = "2", seed = 11, keep_plot = FALSE)
    expect_identical(by_number[c("model1", "model2", "runs", "parameters")],
                     by_text[c("model1", "model2", "runs", "parameters")])
  }
})
