#' Print and draw a study
#'
#' `print()` shows a study compactly, a line per plot: the plot (its file, and
#' its plot of a table), its records, model 1's carbon with its 95 % interval,
#' model 2's carbon, and a flag: `W` for a plot with warnings, `E` for one that
#' failed (its message in the table's `error`). Every column stays in the
#' table: `as.data.frame(s)` or `s[, names]` shows them.
#'
#' `plot()` draws each plot's model-1 carbon with its 95 % interval and model
#' 2's beside it, and the study's mean of model 1's carbon with its 95 %
#' interval (from [summary.deadwood_study()]) as lines across.
#'
#' @param x A table made by [study()].
#' @param digits Significant digits of the numbers printed.
#' @param n The most plots printed.
#' @param main Title of the picture.
#' @param ... Passed to [summary.deadwood_study()] by `plot()` (e.g. `stand_area`).
#' @return `x`, invisibly.
#' @examples
#' s <- study(system.file("extdata", "study", package = "deadwood"), runs = 5, seed = 1)
#' s
#' plot(s)
#' @name print.deadwood_study
#' @export
print.deadwood_study <- function(x, digits = 4, n = 20, ...) {
  needed <- c("file", "plot", "records", "model1_carbon", "model1_carbon_ci_low", "model1_carbon_ci_high",
              "model2_carbon", "warnings", "error")
  # A table cut to other columns is a plain data frame.
  if (!all(needed %in% names(x))) {
    print(as.data.frame(unclass_study(x)), ...)
    return(invisible(x))
  }
  cat("deadwood study: ", nrow(x), " plots, ", sum(is.na(x$error)), " estimated; carbon in t C/ha\n", sep = "")
  number <- function(v) ifelse(is.na(v), "-", formatC(v, digits = digits, format = "g"))
  shown <- utils::head(seq_len(nrow(x)), n)
  name <- basename(x$file[shown])
  name <- ifelse(is.na(x$plot[shown]), name, paste0(name, " #", x$plot[shown]))
  table <- data.frame(plot = name, records = ifelse(is.na(x$records[shown]), "-", x$records[shown]),
                      model1 = number(x$model1_carbon[shown]), ci95_low = number(x$model1_carbon_ci_low[shown]),
                      ci95_high = number(x$model1_carbon_ci_high[shown]), model2 = number(x$model2_carbon[shown]),
                      flag = paste0(ifelse(is.na(x$warnings[shown]), "", "W"), ifelse(is.na(x$error[shown]), "", "E")),
                      stringsAsFactors = FALSE)
  print(table, row.names = FALSE, right = TRUE)
  if (nrow(x) > n) cat("... ", nrow(x) - n, " more plots\n", sep = "")
  if (any(!is.na(x$warnings)) || any(!is.na(x$error)))
    cat("W: warnings (column warnings), E: not estimated (column error)\n")
  cat("All ", ncol(x), " columns: as.data.frame(x); the summary: summary(x)\n", sep = "")
  invisible(x)
}

unclass_study <- function(x) {
  class(x) <- setdiff(class(x), "deadwood_study")
  attr(x, "units") <- NULL
  attr(x, "files") <- NULL
  x
}

#' @rdname print.deadwood_study
#' @export
plot.deadwood_study <- function(x, main = "deadwood study", ...) {
  i <- seq_len(nrow(x))
  low <- x$model1_carbon_ci_low
  high <- x$model1_carbon_ci_high
  s <- summary(x, ...)
  mean <- s[s$figure == "model1_carbon", ]
  values <- c(x$model1_carbon, x$model2_carbon, low, high, mean$ci95_low, mean$ci95_high)
  ylim <- if (any(is.finite(values))) range(values, finite = TRUE) else c(0, 1)
  graphics::plot(i, x$model1_carbon, xlim = c(0.5, max(1, nrow(x)) + 0.5), ylim = ylim, pch = 19,
                 xlab = "plot", ylab = "carbon, t C/ha", main = main, xaxt = "n")
  graphics::axis(1, at = i, labels = ifelse(is.na(x$plot), i, x$plot))
  with_interval <- !is.na(low) & !is.na(high) & high > low
  if (any(with_interval))
    graphics::arrows(i[with_interval], low[with_interval], i[with_interval], high[with_interval],
                     angle = 90, code = 3, length = 0.03)
  graphics::points(i + 0.2, x$model2_carbon, pch = 2, col = "blue")
  if (nrow(mean) && !is.na(mean$mean)) {
    graphics::abline(h = mean$mean, col = "darkgreen")
    if (!is.na(mean$ci95_low)) graphics::abline(h = c(mean$ci95_low, mean$ci95_high), col = "darkgreen", lty = 2)
  }
  graphics::legend("topright", bty = "n", pch = c(19, 2, NA, NA), lty = c(NA, NA, 1, 2),
                   col = c("black", "blue", "darkgreen", "darkgreen"),
                   legend = c("model 1, 95% CI", "model 2", "study mean (model 1)", "its 95% CI"))
  invisible(x)
}

#' A summary as a plain data frame
#'
#' The rows of a study's summary (one per figure: `figure`, `plots`, `mean`,
#' `sd`, `se`, `ci95_low`, `ci95_high`) with a column `unit`, without the
#' summary's attributes.
#'
#' @param x A summary made by [summary.deadwood_study()].
#' @param row.names,optional As for [as.data.frame()].
#' @param ... Not used.
#' @return A data frame.
#' @examples
#' s <- study(system.file("extdata", "study", package = "deadwood"), seed = 1)
#' as.data.frame(summary(s))
#' @export
as.data.frame.summary.deadwood_study <- function(x, row.names = NULL, optional = FALSE, ...) {
  out <- data.frame(lapply(unclass(x), function(column) column), stringsAsFactors = FALSE)
  names(out) <- names(x)
  if ("figure" %in% names(out)) {
    units <- attr(x, "units")
    if (is.null(units)) units <- study_units(out$figure)
    out$unit <- unname(units[out$figure])
  }
  if (!is.null(row.names)) rownames(out) <- row.names
  out
}
