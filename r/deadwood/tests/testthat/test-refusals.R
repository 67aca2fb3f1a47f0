# The program's refusals reach R as errors of class deadwood_error with the
# program's own message.

test_that("refusals of the data file carry the reader's message", {
  cases <- list(
    list(text = "Л,24.5,18,6.3\nЛ,сорок,18,6.3\n",
         message = ", строка 2, запись 2, поле D1: \"сорок\" не является числом"),
    list(text = "Л,24.5,18,6.3,1\n",
         message = ", строка 1: 5 полей вместо 4"))
  for (c in cases) {
    path <- fixture(c$text)
    expected <- paste0("Файл данных ", path, c$message)
    for (m in list(refusal(read_debris(path)), refusal(estimate(path))))
      expect_identical(substr(m, 1, nchar(expected)), expected)
  }
  missing <- file.path(tempdir(), "no-such-plot.txt")
  # The reason is the core's own text for a missing file.
  expected <- paste0("Не удалось открыть файл данных ", missing, ": ", deadwood:::.dw_read_reason("ENOENT"))
  expect_identical(refusal(read_debris(missing)), expected)
  expect_identical(refusal(estimate(missing)), expected)
  expect_identical(study(missing)$error, expected)
})

test_that("a refused record of a data frame is named by its row", {
  records <- data.frame(code = c("X", "X"), d1 = c(10, 12), d2 = c(5, 6), length = c(2, 0))
  expect_identical(refusal(estimate(records)),
                   "Файл данных (таблица записей), строка 2, запись 2, поле «длина»: 0 (деление на ноль)")
  records$d1[1] <- NA
  expect_identical(refusal(estimate(records)),
                   "x$d1, строка 1: значение NA")
  expect_match(refusal(estimate(records[c("code", "d1")])), "d2, length")
})

test_that("parameters are refused as the program refuses them, named by the argument", {
  cases <- list(
    list(args = list(conifer = "abc"),
         message = "conifer: \"abc\" не является числом"),
    list(args = list(length = 0),
         message = "length: длина должна быть не меньше 1 м, задано 0"),
    list(args = list(runs = 40000),
         message = "runs: \"40000\" вне диапазона целых чисел -32768..32767"),
    list(args = list(deciduous = 1e39),
         message = "deciduous: \"1e+39\" вне диапазона чисел одинарной точности"),
    list(args = list(seed = -1),
         message = "seed: нужно целое число от 0 до 4294967295 или NULL"))
  for (c in cases) {
    expect_identical(refusal(do.call(estimate, c(list(example_file()), c$args))), c$message)
    expect_identical(refusal(do.call(study, c(list(study_dir()), c$args))), c$message)
  }
})

test_that("a coefficient in a wrong unit: a carbon fraction above 1 refused, a density above 1,5 told", {
  share <- paste0("carbon_fraction: \"50\" больше 1, а доля углерода в массе древесины не бывает больше 1; ",
                  "похоже, это проценты: 50 % — это 0,5")
  expect_identical(refusal(estimate(example_file(), carbon_fraction = 50)), share)
  expect_identical(refusal(study(study_dir(), carbon_fraction = 50)), share)
  kilograms <- paste0("conifer: \"492\" больше 1,5 т/м³, а плотнее древесина не бывает; похоже, это кг/м³: ",
                      "492 кг/м³ — это 0,492 т/м³, а расчёт идёт с 492 т/м³")
  e <- suppressWarnings(estimate(fixture("Е,24.5,18,6.3\n"), conifer = 492, seed = 1, keep_plot = FALSE))
  expect_identical(e$warnings, kilograms)
  expect_warning(estimate(fixture("Е,24.5,18,6.3\n"), conifer = 492, seed = 1), kilograms, fixed = TRUE)
  expect_identical(e$parameters$conifer, 492)  # runs as given
})

test_that("a density table that cannot be read is named as the table of the argument", {
  missing <- file.path(tempdir(), "no-such-densities.csv")
  expected <- paste0("densities: Не удалось открыть файл таблицы плотностей ", missing, ": ",
                     deadwood:::.dw_read_reason("ENOENT"))
  expect_identical(refusal(estimate(example_file(), densities = missing)), expected)
  expect_identical(refusal(study(study_dir(), densities = missing)), expected)
  comma <- fixture("Код,Плотность\nЕ,0,45\n", "densities.csv")
  expect_identical(refusal(estimate(example_file(), densities = comma)),
                   paste0("densities: Таблица плотностей ", comma, ", строка 2: 3 поля вместо 2, как в заголовке ",
                          "«Код,Плотность» — возможно, десятичная запятая: при запятой между полями число пишется ",
                          "с точкой (0.45) или в кавычках (\"0,45\")"))
})

test_that("a density row no record took is told, a Latin code for the data's Cyrillic one as such", {
  densities <- fixture("Код;Плотность\nE;0,2\n", "densities.csv")
  told <- paste0("Таблица плотностей ", densities, ", строка 2: порода \"E\" не встречается в данных, плотность ",
                 "строки не использована; похоже на код \"Е\" данных: в таблице латинские буквы, в данных кириллические")
  e <- suppressWarnings(estimate(fixture("Е,24.5,18,6.3\n"), densities = densities, seed = 1, keep_plot = FALSE))
  expect_identical(e$warnings, told)
  expect_warning(study(fixture("Е,24.5,18,6.3\n"), densities = densities, seed = 1), told, fixed = TRUE)
  used <- estimate(fixture("E,24.5,18,6.3\n"), densities = densities, seed = 1, keep_plot = FALSE)
  expect_identical(used$warnings, character(0))
})
