# deadwood-cli's study tables read back and compared with R's.

# The table as texts, its numbers then read by from_chars: each the double
# nearest its shortest text, which is the double the program wrote.
read_table <- function(path, texts = c("file", "plot", "deciduous_codes", "densities", "warnings", "error", "edge",
                                       "model2_reason",
                                       "figure")) {
  table <- utils::read.csv(path, encoding = "UTF-8", na.strings = "", stringsAsFactors = FALSE,
                           colClasses = "character")
  for (column in setdiff(names(table), texts)) table[[column]] <- deadwood:::.dw_parse_numbers(table[[column]])
  table
}

# study()'s table against deadwood-cli's read back: every column alike, bit
# for bit, model 1's intervals too (one t quantile, Boost's, for both); R's
# table has the plot's stratum beside them.
expect_cli_table <- function(s, expected, label) {
  expect_s3_class(s, "deadwood_study")
  expect_identical(setdiff(names(s), "stratum"), names(expected))
  expect_identical(nrow(s), nrow(expected))
  for (column in names(expected)) {
    if (is.character(s[[column]]))
      expect_identical(enc2utf8(s[[column]]), enc2utf8(expected[[column]]), label = paste(column, label))
    else
      expect_identical(as.double(s[[column]]), as.double(expected[[column]]), label = paste(column, label))
  }
}

cli_csv <- function(args) {
  csv <- tempfile(fileext = ".csv")
  status <- system2(cli(), c("--jobs", "1", "--csv", shQuote(csv), args), stdout = FALSE, stderr = FALSE)
  list(status = status, table = read_table(csv))
}

