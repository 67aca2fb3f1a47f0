# A plot of several transects: model 1 over them, model 2 not run and why.

two_transects_reason <- paste0("трансект на участке — 2 (\"a\", \"b\"), а модель 2 моделирует одну трансекту ",
                               "через середину квадратной площади")

test_that("estimate() of a plot of two transects gives model 2 NA and the reason", {
  path <- fixture("Трансекта;Порода;D1;D2;Длина\na;Е;21;16;2\nb;Л;18;12;6\n")
  e <- estimate(path, runs = 3, seed = 4)
  expect_true(all(is.na(e$model2)))
  expect_identical(e$model2_reason, two_transects_reason)
  expect_identical(nrow(e$runs), 0L)
  expect_true(e$model1[["carbon"]] > 0)
  one <- estimate(fixture("Трансекта;Порода;D1;D2;Длина\na;Е;21;16;2\n"), runs = 3, seed = 4)
  expect_identical(one$model2_reason, NA_character_)
  expect_false(anyNA(one$model2))
})

test_that("study() leaves model 2's columns NA and gives the reason in its own column", {
  path <- fixture("Участок;Трансекта;Порода;D1;D2;Длина\n1;a;Е;21;16;2\n1;b;Л;18;12;6\n2;a;Е;30;22;4\n")
  s <- study(path, runs = 3, seed = 4)
  expect_identical(s$model2_reason, c(two_transects_reason, NA))
  expect_true(is.na(s$model2_carbon[1]) && is.na(s$model2_carbon_q975[1]))
  expect_false(is.na(s$model2_carbon[2]))
  expect_false(is.na(s$model1_carbon[1]))
})

test_that("a field table's decimal D2 and transect length are read and used as read", {
  path <- fixture("Участок;Порода;D1;D2;Длина;Длина трансекты\n4;Е;20;12,7;3;7,3152\n")
  records <- read_debris(path)
  expect_identical(records$d2, 12.7)
  expect_identical(records$transect_length, 7.3152)
  s <- study(path, runs = 2, seed = 5)
  expect_identical(s$length, 7.3152)
  e <- estimate(records, runs = 2, seed = 5)
  expect_identical(e$horizontal_length, 7.3152)
  expect_identical(e$model1[["carbon"]], s$model1_carbon)
  # Whole numbers stay integers.
  expect_identical(read_debris(fixture("Участок;Порода;D1;D2;Длина;Длина трансекты\n4;Е;20;12;3;15\n"))$d2, 12L)
})

test_that("each transect's own model 1 and the error between them, as deadwood-cli's", {
  text <- paste0("Участок;Трансекта;Порода;D1;D2;Длина;Длина трансекты;Уклон\n",
                 "1;a;Е;21;16;2;11,34;10\n1;a;Л;18;12;6;;\n1;b;Е;30;22;4;12,62;\n1;b;Е;12;9;3,5;;\n")
  path <- fixture(text)
  records <- read_debris(path)
  expect_identical(records$transect, c("a", "a", "b", "b"))
  expect_identical(records$slope, c(10, 10, NA, NA))
  e <- estimate(records[records$plot == "1", ], runs = 1, seed = 2)
  expect_identical(e$transects$id, c("a", "b"))
  expect_identical(e$transects$records, c(2L, 2L))
  expect_identical(e$transects$slope, c(10, 0))
  expect_identical(e$transects$horizontal_length, c(11.34 / sqrt(1 + 0.1 * 0.1), 12.62))
  expect_identical(e$horizontal_length, sum(e$transects$horizontal_length))
  l <- e$transects$horizontal_length
  y <- e$transects$carbon
  expect_equal(e$model1[["carbon"]], sum(l * y) / sum(l), tolerance = 1e-12)
  Y <- e$model1[["carbon"]]
  expect_equal(e$se_transects[["carbon"]], sqrt(2 * sum(l^2 * (y - Y)^2) / sum(l)^2), tolerance = 1e-12)
  s <- study(path, runs = 1, seed = 2)
  expect_identical(s$transects, 2L)
  expect_identical(s$model1_carbon_se_transects, e$se_transects[["carbon"]])
  one <- estimate(fixture("Порода;D1;D2;Длина\nЕ;21;16;2\n"), seed = 2)
  expect_identical(nrow(one$transects), 0L)
  expect_true(all(is.na(one$se_transects)))
})

test_that("as.data.frame() of an estimate of transects is study()'s row, the L used included", {
  path <- fixture("Трансекта;Порода;D1;D2;Длина;Длина трансекты\na;Е;21;16;2;11,34\nb;Л;18;12;6;12,62\n")
  row <- as.data.frame(estimate(path, seed = 3))
  s <- study(path, seed = 3)
  for (column in setdiff(names(row), c("file", "runs")))
    expect_identical(row[[column]], s[[column]], label = column)
  expect_identical(row$length, 11.34 + 12.62)
  expect_false(is.na(row$model1_carbon_se_transects))
})
