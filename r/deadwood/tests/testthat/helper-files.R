# A data file written from a string literal, in a folder of its own under the
# session's temporary folder.
fixture <- function(text, name = "plot.txt") {
  dir <- tempfile("deadwood")
  dir.create(dir)
  path <- file.path(dir, name)
  writeBin(charToRaw(enc2utf8(text)), path)
  path
}

# The message of the deadwood_error that expr raises.
refusal <- function(expr) {
  e <- tryCatch({
    expr
    NULL
  }, deadwood_error = function(e) e)
  if (is.null(e)) stop("no refusal")
  conditionMessage(e)
}

example_file <- function() system.file("extdata", "test.txt", package = "deadwood")
study_dir <- function() system.file("extdata", "study", package = "deadwood")
