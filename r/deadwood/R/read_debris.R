#' Read a field data file as the program reads it
#'
#' Reads the records of a field data file with the program's own reader: one
#' record per line (species code, D1, D2, length), comma-, semicolon- or
#' tab-separated, with or without a header line, in Windows-1251 or UTF-8.
#'
#' @param path Path of the data file.
#' @param deciduous_codes The codes counted deciduous, as in [estimate()]: a
#'   code that looks like a slip for `"Л"` is warned of only while `"Л"` is one.
#' @return A data frame with one row per record: `code` (the species code;
#'   `"Л"` is deciduous, any other code conifer), `d1` (cm), `d2` (cm, a whole
#'   number as the program holds it; a field table's decimals as read, and
#'   then a double vector), `length` (m). The attribute `line` gives
#'   the line of the file where each record begins. A species code that
#'   looks like a slip for `"Л"` (Latin L, lower-case, with a blank or a dot)
#'   gives a warning naming it, its count and its first line: such records
#'   count as conifer, as in the program. A table whose header names them
#'   adds the columns `plot` (text), `decay` (the decay class, 1-5, `NA`
#'   where empty), `transect_length` (the plot's
#'   transect length, m, as read: a whole number an integer, a decimal as
#'   the program uses it; `NA` where not given) and
#'   `stratum` (the plot's stratum, `NA` where not given); `transect` (the
#'   transect of the row within its plot, text, from «Трансекта») and `slope`
#'   (its slope, per cent, from «Уклон»; `NA` where not given). A plot named only
#'   on rows with nothing on them (it crossed nothing) is one row of its plot
#'   with `NA` code and sizes, so that [study()] of the records counts its zero.
#'   An empty or header-only file (a plot that crossed nothing) gives no rows.
#' @section Errors: A file the program refuses (missing, malformed, without
#'   records) is an error of class `deadwood_error` whose message is the
#'   program's, naming the file, the line and the field.
#' @examples
#' records <- read_debris(system.file("extdata", "test.txt", package = "deadwood"))
#' head(records)
#' table(records$code)
#' @export
read_debris <- function(path, deciduous_codes = "\u041b") {
  path <- check_path(path)
  r <- core_call(.dw_read_debris(path, codes_arg(deciduous_codes)))
  records <- data.frame(code = r$code, d1 = r$d1, d2 = r$d2, length = r$length, stringsAsFactors = FALSE)
  if (!is.null(r$plot)) records$plot <- r$plot
  if (!is.null(r$decay)) records$decay <- r$decay
  if (!is.null(r$transect)) records$transect_length <- r$transect
  if (!is.null(r$stratum)) records$stratum <- r$stratum
  if (!is.null(r$transect_id)) records$transect <- r$transect_id
  if (!is.null(r$slope)) records$slope <- r$slope
  attr(records, "line") <- r$line
  warn_all(path, r$warnings)
  records
}
