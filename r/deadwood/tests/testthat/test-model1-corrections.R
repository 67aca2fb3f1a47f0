# Model 1's corrections (sec, half_pi), a table's tilts and its crossing
# diameters, through read_debris(), estimate() and study().

test_that("sec and half_pi multiply model 1 as deadwood-cli's options do", {
  # One piece D1 20, D2 20, length 5 on 100 m: carbon 0.890280237665399 t C/ha.
  path <- fixture("Порода;D1;D2;Длина\nЛ;20;20;5\n")
  one <- estimate(path, seed = 2)
  sec <- estimate(path, seed = 2, sec = 1.1)
  expect_equal(sec$model1[["carbon"]], 0.9793082614319389, tolerance = 1e-14)
  expect_identical(sec$model1[["pieces"]], 31)
  expect_identical(sec$model2, one$model2)
  expect_identical(sec$parameters$sec, 1.1)
  exact <- estimate(path, seed = 2, half_pi = "exact")
  expect_equal(exact$model1[["volume"]], pi^2 / 2, tolerance = 1e-14)
  expect_identical(exact$parameters$half_pi, "exact")
  s <- study(path, seed = 2, sec = 1.1)
  expect_identical(s$model1_carbon, sec$model1[["carbon"]])
})

test_that("sec and half_pi out of their range are refused naming the value", {
  path <- fixture("Порода;D1;D2;Длина\nЛ;20;20;5\n")
  expect_error(estimate(path, sec = 0.9),
               "sec: 0.9, а нужен конечный коэффициент не меньше 1 (1 — фрагменты лежат горизонтально)",
               fixed = TRUE, class = "deadwood_error")
  expect_error(study(path, half_pi = "pi"), "half_pi: нужно \"1.57\" или \"exact\"", fixed = TRUE,
               class = "deadwood_error")
})

test_that("a tilt of 60 degrees doubles the piece's share", {
  flat <- estimate(fixture("Порода;D1;D2;Длина\nЛ;20;20;5\n"), seed = 2)
  tilted <- estimate(fixture("Порода;D1;D2;Длина;Наклон\nЛ;20;20;5;60\n"), seed = 2)
  expect_equal(tilted$model1[["volume"]], 2 * flat$model1[["volume"]], tolerance = 1e-14)
  expect_identical(tilted$model2, flat$model2)
})

test_that("crossing diameters: Van Wagner's volume, no pieces without lengths, model 2 NA", {
  path <- fixture("Порода;Диаметр;Длина;Наклон\nЛ;20;5;0\nЕ;12;;\n")
  records <- read_debris(path)
  expect_identical(records$diameter, c(20, 12))
  expect_identical(records$length, c(5, NA))
  expect_true(all(is.na(records$d1)))
  expect_identical(records$tilt, c(0, 0))
  e <- estimate(path, half_pi = "exact", seed = 1)
  expect_equal(e$model1[["volume"]], pi^2 * (20^2 + 12^2) / (8 * 100), tolerance = 1e-14)
  expect_true(is.na(e$model1[["pieces"]]))
  expect_true(all(is.na(e$model2)))
  expect_match(e$model2_reason, "диаметром в точке пересечения", fixed = TRUE)
  # The records as a data frame give the same figures.
  f <- estimate(records, half_pi = "exact", seed = 1)
  expect_identical(f$model1, e$model1)
  s <- study(records, half_pi = "exact", seed = 1)
  expect_identical(s$model1_volume, e$model1[["volume"]])
})
