# A small reader of the JSON of tests/golden: objects, arrays, strings without
# escapes other than \" and \\, numbers (read by from_chars, so each is the
# double nearest its text), true, false, null. Enough for the golden table,
# and no package beyond the ones the tests already need.
read_json_numbers_exactly <- function(path) {
  text <- paste(readLines(path, warn = FALSE, encoding = "UTF-8"), collapse = "\n")
  pattern <- "\"(?:[^\"\\\\]|\\\\.)*\"|-?[0-9]+(?:\\.[0-9]+)?(?:[eE][-+]?[0-9]+)?|true|false|null|[][{}:,]"
  tokens <- regmatches(text, gregexpr(pattern, text, perl = TRUE))[[1]]
  rest <- gsub(pattern, "", text, perl = TRUE)
  if (grepl("[^[:space:]]", rest)) stop("not JSON the golden reader knows: ", substr(trimws(rest), 1, 40))
  at <- 1L
  next_token <- function() {
    t <- tokens[at]
    at <<- at + 1L
    t
  }
  expect_token <- function(t) if (next_token() != t) stop("JSON: expected ", t)
  value <- function() {
    t <- next_token()
    if (t == "{") {
      out <- list()
      if (tokens[at] == "}") {
        at <<- at + 1L
        return(out)
      }
      repeat {
        key <- string_value(next_token())
        expect_token(":")
        out[key] <- list(value())
        t <- next_token()
        if (t == "}") return(out)
        if (t != ",") stop("JSON: expected , or }")
      }
    }
    if (t == "[") {
      out <- list()
      if (tokens[at] == "]") {
        at <<- at + 1L
        return(out)
      }
      repeat {
        out[[length(out) + 1L]] <- value()
        t <- next_token()
        if (t == "]") return(out)
        if (t != ",") stop("JSON: expected , or ]")
      }
    }
    if (startsWith(t, "\"")) return(string_value(t))
    if (t == "true") return(TRUE)
    if (t == "false") return(FALSE)
    if (t == "null") return(NULL)
    deadwood:::.dw_parse_numbers(t)
  }
  string_value <- function(t) {
    s <- substr(t, 2L, nchar(t) - 1L)
    if (grepl("\\\\[^\"\\\\]", s)) stop("JSON: an escape the golden reader does not know in ", t)
    gsub("\\\\([\"\\\\])", "\\1", s)
  }
  out <- value()
  if (at <= length(tokens)) stop("JSON: text after the value")
  out
}
