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

cli <- function() {
  path <- Sys.getenv("DEADWOOD_CLI")
  if (!nzchar(path) || !file.exists(path)) skip("DEADWOOD_CLI does not name the deadwood-cli program")
  path
}

# The lines deadwood-cli --json writes for args, each read by the golden reader.
cli_json <- function(args) {
  out <- tempfile(fileext = ".json")
  system2(cli(), c("--json", "--jobs", "1", args), stdout = out, stderr = FALSE)
  lines <- readLines(out, encoding = "UTF-8")
  lapply(lines, function(line) {
    one <- tempfile(fileext = ".json")
    writeLines(line, one, useBytes = TRUE)
    read_json_numbers_exactly(one)
  })
}

# A JSON number or null (which the reader leaves out) as a double.
json_number <- function(x) if (is.null(x)) NA_real_ else as.double(x)
