# Arguments as the user meant them: a factor by its labels, a fraction where
# a whole number is needed refused as the file refuses it, NA no class.

test_that("a factor is read by its labels, never its codes", {
  file <- example_file()
  cases <- list(
    list(factor = list(length = factor(50)), plain = list(length = 50)),
    list(factor = list(conifer = factor("0.45")), plain = list(conifer = 0.45)),
    list(factor = list(runs = factor(3, levels = c(7, 3))), plain = list(runs = 3)),
    list(factor = list(densities = data.frame(code = factor("Х"), density = factor("0.45"))),
         plain = list(densities = data.frame(code = "Х", density = 0.45))),
    list(factor = list(densities = data.frame(code = "Х", decay = factor(3, levels = c(5, 3)), density = 0.3)),
         plain = list(densities = data.frame(code = "Х", decay = 3, density = 0.3))))
  for (case in cases) {
    by_factor <- suppressWarnings(do.call(estimate, c(list(file, seed = 5), case$factor)))
    plain <- suppressWarnings(do.call(estimate, c(list(file, seed = 5), case$plain)))
    expect_identical(by_factor$model1, plain$model1, label = names(case$factor))
    expect_identical(by_factor$parameters, plain$parameters, label = names(case$factor))
  }
  records <- read_debris(file)
  by_labels <- records
  by_labels$d1 <- factor(format(records$d1, digits = 15))
  expect_identical(estimate(by_labels, seed = 5)$model1, estimate(records, seed = 5)$model1)
})

test_that("a fraction where a whole number is needed is refused as the file refuses it", {
  expect_identical(refusal(estimate(example_file(), densities = data.frame(code = "Х", decay = 2.5, density = 0.3))),
                   "Таблица плотностей (таблица плотностей), строка 2: стадия разложения \"2.5\" — не целое число от 1 до 5")
  records <- data.frame(code = "Х", d1 = 10, d2 = 5, length = 2, decay = 2.5)
  expect_identical(refusal(estimate(records)),
                   "Файл данных (таблица записей), строка 1: стадия разложения \"2.5\" — не целое число от 1 до 5")
})

test_that("decay = NA is no class: the code's density for every class", {
  file <- example_file()
  expect_identical(estimate(file, seed = 2, densities = data.frame(code = "Х", decay = NA, density = 0.3))$model1,
                   estimate(file, seed = 2, densities = data.frame(code = "Х", density = 0.3))$model1)
  records <- data.frame(code = c("Х", "Х"), d1 = c(10, 12), d2 = c(5, 6), length = c(2, 3), decay = c(NA, NA))
  expect_identical(estimate(records, seed = 2)$model1, estimate(records[1:4], seed = 2)$model1)
})
