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
