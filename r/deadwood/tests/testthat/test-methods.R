# Methods, units and types of an estimate, a study and its summary.

figures <- c("carbon", "volume", "surface", "pieces")

test_that("an estimate's figures carry their units; records and pieces are integers", {
  e <- estimate(example_file(), runs = 2, seed = 1)
  units <- c(carbon = "t C/ha", volume = "m3/ha", surface = "m2/ha", pieces = "pieces/ha")
  for (part in c("model1", "model2", "se")) expect_identical(attr(e[[part]], "units"), units, label = part)
  expect_identical(attr(e$ci95, "units"), units)
  expect_identical(e$records, 40L)
  expect_type(e$runs$drawn, "integer")
  expect_type(e$species$records, "integer")
  s <- study(study_dir(), seed = 1)
  for (column in c("records", "deciduous_records", "conifer_records")) expect_type(s[[column]], "integer")
  expect_identical(attr(s, "units")[c("model1_carbon", "model2_pieces_sd", "model1_volume_ci_low")],
                   c(model1_carbon = "t C/ha", model2_pieces_sd = "pieces/ha", model1_volume_ci_low = "m3/ha"))
  expect_output(print(e), "carbon (t C/ha)", fixed = TRUE)
})

test_that("as.data.frame() of an estimate is one row named as study()'s columns", {
  e <- estimate(example_file(), runs = 3, seed = 1)
  row <- as.data.frame(e)
  expect_identical(nrow(row), 1L)
  s <- study(example_file(), runs = 3, seed = 1)
  for (column in setdiff(names(row), c("file", "runs", "length")))
    expect_identical(row[[column]], s[[column]], label = column)
  expect_identical(attr(row, "units")[["model1_surface_ci_high"]], "m2/ha")
})

test_that("as.data.frame() of a summary is its rows with their units, after a subset too", {
  m <- summary(study(study_dir(), seed = 1))
  d <- as.data.frame(m)
  expect_identical(class(d), "data.frame")
  expect_identical(d$mean, m$mean)
  expect_identical(d$unit[d$figure %in% c("model1_carbon", "model2_over_model1_volume")], c("t C/ha", "ratio"))
  expect_identical(as.data.frame(subset(m, plots > 0))$figure, m$figure[m$plots > 0])
})

test_that("a study prints a line per plot with model 1's interval, flags and units", {
  bad <- fixture("Л,24.5,18,6.3\nЛ,24.5,18\n", "bad.txt")
  s <- suppressWarnings(study(c(example_file(), bad), runs = 2, seed = 1, length = 5))
  out <- capture.output(print(s))
  expect_identical(out[1], "deadwood study: 2 plots, 1 estimated; carbon in t C/ha")
  expect_identical(out[2], "     plot records model1 ci95_low ci95_high model2 flag")
  expect_match(out[3], "^ test.txt      40  +[0-9.]+ +[0-9.]+ +[0-9.]+ +[0-9.]+    W$")
  expect_identical(out[4], "  bad.txt       -      -        -         -      -    E")
  expect_identical(out[5], "W: warnings (column warnings), E: not estimated (column error)")
  expect_output(print(s[, c("file", "model1_carbon")]), "model1_carbon")
})

test_that("plot() draws a study and an estimate; without its pieces it says how to keep them", {
  path <- tempfile(fileext = ".pdf")
  grDevices::pdf(path)
  on.exit({
    grDevices::dev.off()
    unlink(path)
  })
  expect_invisible(plot(study(study_dir(), runs = 2, seed = 1)))
  expect_invisible(plot(estimate(example_file(), seed = 1, keep_plot = TRUE)))
  nothing <- suppressMessages(estimate(fixture(""), seed = 1))
  expect_invisible(plot(nothing))
  expect_identical(refusal(plot(estimate(example_file(), seed = 1))),
                   paste0("рисунок не сохранён: оценка сделана с keep_plot = FALSE (по умолчанию); ",
                          "чтобы нарисовать её отрезки, повторите её с keep_plot = TRUE и тем же seed"))
})

test_that("the segments that cross the transect are told apart", {
  s <- data.frame(x1 = c(10, 60, 40), y1 = c(5, 5, 5), x2 = c(60, 70, 50), y2 = c(5, 9, 7))
  t <- data.frame(x1 = 50, y1 = 0, x2 = 50, y2 = 100)
  expect_identical(deadwood:::crosses(s, t), c(TRUE, FALSE, TRUE))
})

test_that("keep_plot is FALSE by default", {
  expect_null(estimate(example_file(), seed = 1)$drawing)
})
