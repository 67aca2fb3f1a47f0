# The coefficients' own standard errors: the arguments read as deadwood-cli's
# options, the plot's carbon error from them, the study's shared part in
# summary(); without them every result as it was.

test_that("the coefficients' errors are refused as deadwood-cli refuses them", {
  file <- example_file()
  expect_identical(refusal(estimate(file, conifer_se = -0.01)),
                   "conifer_se: \"-0.01\" меньше нуля, стандартная ошибка не бывает отрицательной")
  expect_identical(refusal(estimate(file, deciduous_se = "нет")), "deciduous_se: \"нет\" не является числом")
  expect_identical(refusal(study(file, carbon_fraction_se = NA_real_)), "carbon_fraction_se: значение NA")
  expect_identical(refusal(estimate(file, densities = data.frame(code = "Х", density = 0.45, se = -1))),
                   "Таблица плотностей (таблица плотностей), строка 2: СКО плотности \"-1\" вне диапазона (не меньше 0)")
})

test_that("zero errors leave the estimate, the study and its summary as they were", {
  file <- example_file()
  plain <- estimate(file, seed = 4, runs = 3)
  zero <- estimate(file, seed = 4, runs = 3, conifer_se = 0, deciduous_se = 0, carbon_fraction_se = 0)
  expect_identical(zero, plain)
  expect_null(zero$se_coefficients)
  s <- study(c(file, file), seed = 4, runs = 3)
  expect_identical(study(c(file, file), seed = 4, runs = 3, conifer_se = 0), s)
  expect_null(attr(summary(s), "coefficient_errors"))
})

# One density's error alone: c σ V of the records it covers, σ / ρ of their carbon.
test_that("a density's error is its share of the carbon, shared by the plots of a study", {
  records <- data.frame(code = c("Х", "Х"), d1 = c(20, 14), d2 = c(20, 9), length = c(3, 2))
  densities <- data.frame(code = "Х", density = 0.45, se = 0.09)
  e <- estimate(records, length = 10, runs = 5, seed = 3, densities = densities)
  share <- 0.09 / e$parameters$densities$density[1]  # the float 0.45f widened
  expect_equal(as.numeric(e$se_coefficients), share * as.numeric(c(e$model1["carbon"], e$model2["carbon"])),
               tolerance = 1e-12)
  expect_identical(e$model1, estimate(records, length = 10, runs = 5, seed = 3,
                                      densities = densities[c("code", "density")])$model1)
  s <- study(c(example_file(), example_file()), seed = 8, conifer_se = 0.05, runs = 2)
  expect_true(all(c("model1_carbon_se_coefficients", "model2_carbon_se_coefficients") %in% names(s)))
  e <- attr(summary(s), "coefficient_errors")
  expect_identical(e$figure, c("model1_carbon", "model2_carbon"))
  # The same file twice: the plots' own error, not divided by √2.
  expect_equal(e$se_coefficients[1], s$model1_carbon_se_coefficients[1], tolerance = 1e-12)
  expect_equal(e$se_total, sqrt(e$se_sampling^2 + e$se_coefficients^2), tolerance = 1e-15)
})
