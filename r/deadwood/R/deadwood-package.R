#' deadwood: lying deadwood from a line-transect survey
#'
#' The estimate of the program deadwood and its batch front end deadwood-cli,
#' over the same C++ core compiled with the same floating-point settings, so
#' that every number is the program's bit for bit: [read_debris()] reads a
#' field data file as the program reads it, [estimate()] runs one estimate of
#' a plot, [study()] estimates many plots as one table and its [summary()]
#' describes them as replicates of one stand.
#'
#' Refusals of the program (a bad parameter, a malformed data file) are R
#' errors of class `deadwood_error` carrying the program's own message, in
#' Russian.
#'
#' @keywords internal
#' @useDynLib deadwood, .registration = TRUE
#' @importFrom Rcpp sourceCpp
"_PACKAGE"

# The R code stays ASCII: its Russian words come from the glue (.dw_text).

# A refusal as an R error of class deadwood_error, its message UTF-8 whatever
# the locale (the core's texts are UTF-8).
refuse <- function(message, call = NULL) {
  Encoding(message) <- "UTF-8"
  stop(structure(class = c("deadwood_error", "error", "condition"), list(message = message, call = call)))
}

# Runs a call of the glue; its refusal becomes refuse()'s error.
core_call <- function(expr, call = sys.call(-1)) {
  tryCatch(expr, error = function(e) {
    message <- conditionMessage(e)
    Encoding(message) <- "UTF-8"
    refuse(message, call)
  })
}

check_path <- function(path, what = "path") {
  if (!is.character(path) || length(path) != 1L || is.na(path)) refuse(paste0(what, .dw_text("path")))
  enc2utf8(path.expand(path))
}

# NULL: a seed drawn from R's generator, so that set.seed() reproduces the
# call and consecutive calls differ; runif() has 2^32 steps, one per seed.
check_seed <- function(seed) {
  if (is.null(seed)) return(floor(stats::runif(1L) * 4294967296))
  if (!is.numeric(seed) || length(seed) != 1L || is.na(seed) || seed != floor(seed) ||
      seed < 0 || seed > 4294967295)
    refuse(.dw_text("seed"))
  as.double(seed)
}

# The data file's warnings (a code that looks like a slip for the deciduous
# code) as R warnings, each naming where it was found.
warn_all <- function(where, warnings) {
  for (w in warnings) {
    Encoding(w) <- "UTF-8"
    warning(if (is.null(where)) w else paste0(where, ": ", w), call. = FALSE)
  }
}

# deciduous_codes: "L,B" or c("L", "B"), checked by the glue.
codes_arg <- function(codes) {
  if (!is.character(codes) || !base::length(codes) || anyNA(codes)) refuse(.dw_text("codes"))
  paste(enc2utf8(codes), collapse = ",")
}

# densities: NULL, a path, or a data frame of code, decay (optional), density.
densities_arg <- function(densities) {
  if (is.null(densities)) return(NULL)
  if (is.data.frame(densities)) {
    out <- as.list(densities)
    if (!is.null(out$code)) out$code <- enc2utf8(as.character(out$code))
    return(out)
  }
  if (is.character(densities)) return(check_path(densities, "densities"))
  refuse(.dw_text("densities"))
}
