# units = "us": R's figures are deadwood-cli --units us's, bit for bit, and
# the same plot entered in metric units, converted.

us_plot <- function() {
  fixture(paste0("Порода;D1;D2;Длина;Длина трансекты\n", "Е;8;4;10;24\n", "Л;12;5;6.5;24\n", "Е;6;3;4;24\n",
                 "Е;16;9;14;24\n"), "us.txt")
}
# The same pieces by hand: 1 in = 2.54 cm, 1 ft = 0.3048 m.
metric_plot <- function() {
  fixture(paste0("Порода;D1;D2;Длина;Длина трансекты\n", "Е;20.32;10.16;3.048;7.3152\n",
                 "Л;30.48;12.7;1.9812;7.3152\n", "Е;15.24;7.62;1.2192;7.3152\n", "Е;40.64;22.86;4.2672;7.3152\n"),
          "m.txt")
}
# 1 acre = 4046.8564224 m², 1 short ton = 907.18474 kg.
acre <- 4046.8564224 / 10000
factors <- c(carbon = (1000 / 907.18474) * acre, volume = acre / (0.3048 * 0.3048 * 0.3048),
             surface = acre / (0.3048 * 0.3048), pieces = acre)

test_that("estimate(units = \"us\") is the metric plot's estimate per acre, to the bit", {
  us <- estimate(us_plot(), runs = 3, seed = 11, units = "us")
  m <- estimate(metric_plot(), runs = 3, seed = 11)
  expect_identical(us$parameters$units, "us")
  expect_identical(m$parameters$units, "metric")
  for (q in names(factors)) {
    expect_identical(unname(us$model1[q]), unname(m$model1[q]) * factors[[q]], label = q)
    expect_identical(unname(us$model2[q]), unname(m$model2[q]) * factors[[q]], label = q)
    expect_identical(unname(us$se[q]), unname(m$se[q]) * factors[[q]], label = q)
    expect_identical(us$runs[[q]], m$runs[[q]] * factors[[q]], label = q)
  }
  expect_identical(unname(attr(us$model1, "units")), c("short tons C/acre", "ft3/acre", "ft2/acre", "pieces/acre"))
  expect_identical(unname(attr(m$model1, "units")), c("t C/ha", "m3/ha", "m2/ha", "pieces/ha"))
  expect_true("model1_carbon_short_tons_per_acre" %in% names(as.data.frame(us)))
  expect_true("model1_carbon" %in% names(as.data.frame(m)))
})

test_that("study(units = \"us\") is deadwood-cli --units us's table and summary", {
  path <- us_plot()
  out <- cli_csv(c("--seed", "4", "-n", "2", "--units", "us", shQuote(path)))
  s <- study(path, runs = 2, seed = 4, units = "us")
  expect_cli_table(s, out$table, "US units")
  expect_true("model2_pieces_per_acre_sd" %in% names(s))
  expect_identical(attr(s, "units")[["model1_volume_ft3_per_acre"]], "ft3/acre")
  two <- study(c(path, metric_plot()), runs = 2, seed = 4, units = "us")
  sm <- summary(two)
  expect_true("model1_carbon_short_tons_per_acre" %in% sm$figure)
  expect_true("model2_over_model1_carbon" %in% sm$figure)
  expect_identical(attr(sm, "units")[["model1_carbon_short_tons_per_acre"]], "short tons C/acre")
  # The totals of US figures are in short tons, ft3 and ft2.
  expect_output(print(summary(two, stand_area = 10)), "(кор. т С, фут3, фут2, фрагментов)", fixed = TRUE)
})

test_that("units R cannot take are refused, naming the value", {
  expect_identical(refusal(estimate(us_plot(), units = "imperial")),
                   "units: \"imperial\" — нет таких единиц: metric (метрические) или us (дюймы, футы, акры)")
  expect_identical(refusal(study(us_plot(), units = NA_character_)), "units: нужно \"metric\" или \"us\"")
})
