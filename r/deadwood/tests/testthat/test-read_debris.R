test_that("the records are the program's, whatever the file's shape", {
  expected <- data.frame(code = c("Л", "Х", "Л"), d1 = c(24.5, 20.4, 13.1), d2 = c(18L, 6L, 8L),
                         length = c(6.3, 9.5, 2.4), stringsAsFactors = FALSE)
  shapes <- list(
    list(text = "Л,24.5,18,6.3\nХ,20.4,6,9.5\n\"Л\",13.1,8,2.4\n", lines = c(1, 2, 3)),
    # A spreadsheet's CSV in a Russian locale: header, semicolons, decimal
    # commas, an empty row; D2 rounded halves to even.
    list(text = "Порода;D1 (см);D2 (см);Длина (м)\r\nЛ;24,5;18;6,3\r\n;;;\r\nХ;20,4;6,5;9,5\r\nЛ;13,1;7,5;2,4\r\n",
         lines = c(2, 4, 5)),
    list(text = "Л\t24,5\t18\t6,3\nХ\t20,4\t6\t9,5\n\nЛ\t13,1\t8\t2,4", lines = c(1, 2, 4)))
  for (s in shapes) {
    records <- read_debris(fixture(s$text))
    expect_identical(attr(records, "line"), s$lines)
    attr(records, "line") <- NULL
    expect_identical(records, expected)
  }
  # Windows-1251, as the field data were kept.
  cp1251 <- fixture("")
  writeBin(c(as.raw(0xCB), charToRaw(",24.5,18,6.3\n"), as.raw(0xD5), charToRaw(",20.4,6,9.5\n")), cp1251)
  expect_identical(read_debris(cp1251)$code, c("Л", "Х"))
})

test_that("a code that looks like a slip for the deciduous code is warned of, once per code", {
  # As written in the file, as read.
  slips <- list(c("L", "L"), c("l", "l"), c("л", "л"), c("\"Л \"", "Л "), c("Л.", "Л."), c("Л\u00a0", "Л\u00a0"))
  for (code in slips) {
    path <- fixture(paste0("Л,24.5,18,6.3\n", code[1], ",20.4,6,9.5\n", code[1], ",13.1,8,2.4\n"))
    expect_warning(records <- read_debris(path), "(записей: 2, первая в строке 2)", fixed = TRUE)
    expect_identical(records$code[2], code[2])
  }
  expect_no_warning(read_debris(fixture("Л,24.5,18,6.3\nХ,20.4,6,9.5\nLX,13.1,8,2.4\n")))
})

test_that("a field table's plot, decay class and transect length come with the records", {
  path <- fixture(paste0("Участок;№;Порода;D1;D2;Длина;Стадия;Длина трансекты;Примечание\n",
                         "1;1;Л;24,5;18;6,3;2;40;\n2;1;Х;13,1;8;2,4;;;гниль\n1;2;Б;20,4;6;9,5;5;40;\n"))
  records <- read_debris(path)
  expect_identical(records$plot, c("1", "2", "1"))
  expect_identical(records$decay, c(2L, NA, 5L))
  expect_identical(records$transect_length, c(40L, NA, 40L))
  expect_identical(records$code, c("Л", "Х", "Б"))
  expect_null(read_debris(example_file())$plot)
  expect_null(read_debris(example_file())$decay)
})
