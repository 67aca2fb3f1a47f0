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
