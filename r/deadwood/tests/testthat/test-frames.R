# A data frame is the records of the file it came from: every column of
# read_debris() is honoured by estimate() and study().

crew_table <- function() {
  fixture(paste0("Участок;Порода;D1;D2;Длина;Стадия;Длина трансекты;Страт\n",
                 "1;Л;24,5;18;6,3;2;40;А\n",
                 "2;Е;13,1;8;2,4;;;Б\n",
                 "1;Е;20,4;6;9,5;5;;А\n",
                 "3;;;;;;50;Б\n",
                 "2;\"Е\"\"1\";18,2;11;3,1;4;;\n"), "crew.csv")
}

decay_densities <- data.frame(code = c("Е", "Е"), decay = c(5, NA), density = c(0.2, 0.45))

test_that("read_debris() keeps a plot with nothing on it and each row's stratum", {
  records <- read_debris(crew_table())
  expect_identical(records$plot, c("1", "2", "1", "3", "2"))
  expect_identical(records$code, c("Л", "Е", "Е", NA, "Е\"1"))
  expect_identical(records$d1, c(24.5, 13.1, 20.4, NA, 18.2))
  expect_identical(records$decay, c(2L, NA, 5L, NA, 4L))
  expect_identical(records$transect_length, c(40L, NA, 40L, 50L, NA))
  expect_identical(records$stratum, c("А", "Б", "А", "Б", "Б"))
  expect_identical(attr(records, "line"), c(2, 3, 4, 5, 6))
})

test_that("study() of a data frame is study() of its file, a plot of nothing included", {
  path <- crew_table()
  from_file <- study(path, runs = 3, seed = 11, densities = decay_densities)
  from_frame <- suppressMessages(study(read_debris(path), runs = 3, seed = 11, densities = decay_densities))
  expect_identical(nrow(from_frame), 3L)
  expect_identical(from_frame$plot, c("1", "2", "3"))
  expect_identical(from_frame$model1_carbon[3], 0)
  for (column in setdiff(names(from_file), "file"))
    expect_identical(from_frame[[column]], from_file[[column]], label = column)
  expect_identical(from_frame$file, rep("(таблица записей)", 3))
  expect_identical(summary(from_frame), summary(from_file))
})

test_that("estimate() of a data frame honours its decay classes and transect length", {
  path <- fixture("Порода;D1;D2;Длина;Стадия;Длина трансекты\nЕ;24,5;18;6,3;5;40\nЕ;20,4;6;9,5;;40\n")
  from_file <- estimate(path, seed = 3, densities = decay_densities)
  from_frame <- estimate(read_debris(path), seed = 3, densities = decay_densities)
  expect_identical(from_frame$model1, from_file$model1)
  expect_identical(from_frame$model2, from_file$model2)
  expect_identical(from_frame$parameters$length, 40L)
})

test_that("a data frame of several plots is refused by estimate(), which names study()", {
  expect_identical(refusal(estimate(read_debris(crew_table()))),
                   paste0("Файл данных (таблица записей) — таблица из 3 участков (столбец \"plot\"); estimate() ",
                          "считает один участок, таблицу из нескольких участков считает study(), каждый участок отдельно"))
})

test_that("a refusal of a data frame's record names the frame and its row as R numbers it", {
  records <- data.frame(code = c("X", "X", "X"), d1 = c(10, 12, 3), d2 = c(5, 6, 2), length = c(2, 1, 1),
                        decay = c(1, 6, NA))
  expect_identical(refusal(estimate(records)),
                   "Файл данных (таблица записей), строка 2: стадия разложения \"6\" — не целое число от 1 до 5")
  expect_identical(study(records)$error,
                   "Файл данных (таблица записей), строка 2: стадия разложения \"6\" — не целое число от 1 до 5")
})
