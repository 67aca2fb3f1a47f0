#' Estimate a study: many plots with the same parameters
#'
#' Estimates each data file as one estimate on a fresh state, with the same
#' parameters and, when given, the same seed, as `deadwood-cli` does for the
#' files of its command line, and gives the table of `deadwood-cli --csv`: the
#' same columns, one row per data file, the same numbers.
#'
#' A file that cannot be estimated gets a row with its message in `error` and
#' no results; the other files still run. A results file of the program
#' (`Carbon_...`) among the data is passed by with a message, as
#' `deadwood-cli` passes it by. A species code that looks like a slip for
#' `"Л"` gives a warning naming the file, as deadwood-cli's on standard error.
#'
#' @param paths Paths of data files; a folder stands for its `.txt` files, in
#'   the order of their names.
#' @inheritParams estimate
#' @return A data frame of class `deadwood_study`, one row per data file:
#'   `file`, `seed`, the parameters as the program used them (`length`,
#'   `conifer`, `deciduous`, `carbon_fraction`, `runs`), `records`,
#'   `deciduous_records`, `conifer_records`, model 1's `model1_carbon`,
#'   `model1_pieces`, `model1_volume`, `model1_surface`, model 2's
#'   `model2_carbon`, `model2_volume`, `model2_surface`, `model2_pieces`, for
#'   each of model 2's four figures the sample standard deviation across runs
#'   (`_sd`, `NA` for a single run) and the 2.5 % and 97.5 % quantiles across
#'   runs as [stats::quantile()] gives them (`_q025`, `_q975`), and `error`
#'   (`NA` for a file that succeeded).
#' @seealso [summary.deadwood_study()] for the summary across the plots.
#' @examples
#' plots <- system.file("extdata", "study", package = "deadwood")
#' s <- study(plots, runs = 10, seed = 1)
#' s[, c("file", "model1_carbon", "model2_carbon", "model2_carbon_sd")]
#' summary(s)
#' @export
study <- function(paths, length = 100, conifer = 0.492, deciduous = 0.361, carbon_fraction = 0.5, runs = 1,
                  seed = NULL) {
  if (!is.character(paths) || anyNA(paths)) refuse(.dw_text("paths"))
  seed <- check_seed(seed)
  files <- unlist(lapply(enc2utf8(path.expand(paths)), function(p) {
    if (!dir.exists(p)) return(p)
    inside <- list.files(p, pattern = "\\.txt$", full.names = FALSE)
    # In the order of the bytes of the names, whatever the locale.
    file.path(p, sort(inside, method = "radix"))
  }), use.names = FALSE)
  r <- core_call(.dw_study(as.character(files), length, conifer, deciduous, carbon_fraction, runs, seed))
  for (p in r$passed) message("deadwood: ", p, .dw_text("passed"))
  warn_all(NULL, r$warnings)

  n <- base::length(r$file)
  p <- r$parameters
  table <- data.frame(file = r$file, seed = r$seed, length = rep(p$length, n), conifer = rep(p$conifer, n),
                      deciduous = rep(p$deciduous, n), carbon_fraction = rep(p$carbon_fraction, n),
                      runs = rep(p$runs, n), records = r$records, deciduous_records = r$deciduous_records,
                      conifer_records = r$conifer_records, stringsAsFactors = FALSE)
  figures <- c("model1_carbon", "model1_pieces", "model1_volume", "model1_surface",
               "model2_carbon", "model2_volume", "model2_surface", "model2_pieces")
  for (i in seq_along(figures)) table[[figures[i]]] <- r$figures[[i]]
  spreads <- paste0("model2_", rep(c("carbon", "volume", "surface", "pieces"), each = 3), c("_sd", "_q025", "_q975"))
  for (i in seq_along(spreads)) table[[spreads[i]]] <- r$spreads[[i]]
  table$error <- r$error
  class(table) <- c("deadwood_study", "data.frame")
  table
}

# The figures the summary describes, in the order of its rows.
study_figures <- c("model1_carbon", "model1_pieces", "model1_volume", "model1_surface",
                   "model2_carbon", "model2_volume", "model2_surface", "model2_pieces")

# Mean, sample standard deviation (n - 1), standard error sd / sqrt(n) and the
# 95 % confidence interval of the mean, mean -/+ t(0.975, n - 1) * se, as
# deadwood-cli --summary computes them: sums in the order of the plots, one
# double operation at a time (sum() and mean() would sum in extended
# precision). NA where the sample is too small: the mean needs one plot, the
# rest two.
describe <- function(x) {
  n <- base::length(x)
  out <- c(plots = n, mean = NA_real_, sd = NA_real_, se = NA_real_, ci95_low = NA_real_, ci95_high = NA_real_)
  if (n == 0) return(out)
  total <- 0
  for (v in x) total <- total + v
  m <- total / n
  out["mean"] <- m
  if (n < 2) return(out)
  squares <- 0
  for (v in x) {
    d <- v - m
    squares <- squares + d * d
  }
  s <- sqrt(squares / (n - 1))
  se <- s / sqrt(n)
  half <- qt(0.975, n - 1) * se
  out[c("sd", "se", "ci95_low", "ci95_high")] <- c(s, se, m - half, m + half)
  out
}

#' Summary of a study across its plots
#'
#' The plots that succeeded as replicates of one stand: for each per-plot
#' figure its mean, sample standard deviation, standard error of the mean and
#' the 95 % confidence interval of the mean (Student's t with n - 1 degrees of
#' freedom), as `deadwood-cli --summary` (and `--summary-csv`) gives them.
#'
#' @param object A table made by [study()].
#' @param ... Not used.
#' @return A data frame of class `summary.deadwood_study`, one row per figure
#'   (`figure`, `plots`, `mean`, `sd`, `se`, `ci95_low`, `ci95_high`, the
#'   columns of `deadwood-cli --summary-csv`), with the attribute `files`
#'   (data files given).
#' @examples
#' s <- study(system.file("extdata", "study", package = "deadwood"), seed = 1)
#' summary(s)
#' @export
summary.deadwood_study <- function(object, ...) {
  if (!all(c("error", study_figures) %in% names(object))) refuse(.dw_text("not_study"))
  ok <- is.na(object$error)
  rows <- lapply(study_figures, function(f) describe(object[[f]][ok]))
  out <- data.frame(figure = study_figures, do.call(rbind, rows), stringsAsFactors = FALSE)
  out$plots <- as.integer(out$plots)
  rownames(out) <- NULL
  attr(out, "files") <- nrow(object)
  class(out) <- c("summary.deadwood_study", "data.frame")
  out
}

#' @export
print.summary.deadwood_study <- function(x, digits = 15, ...) {
  files <- attr(x, "files")
  # "1 файла", "21 файла", but "3 файлов", "11 файлов".
  singular <- files %% 10 == 1 && files %% 100 != 11
  cat(.dw_text("summary"), if (nrow(x)) x$plots[1] else 0, .dw_text("of"), files,
      .dw_text(if (singular) "files1" else "files"), "\n", sep = "")
  # Each number with `digits` significant digits, as deadwood-cli --summary
  # writes them (15, trailing zeros dropped).
  table <- x
  class(table) <- "data.frame"
  for (column in c("mean", "sd", "se", "ci95_low", "ci95_high"))
    table[[column]] <- ifelse(is.na(x[[column]]), "-", formatC(x[[column]], digits = digits, format = "g"))
  print(table, row.names = FALSE, right = TRUE)
  invisible(x)
}
