#' Estimate the deadwood of one plot
#'
#' Runs the program's estimate once, as the window's button «Старт» or one
#' data file of deadwood-cli does: model 1 (the line-intersect estimate) and
#' model 2 (the simulation, `runs` times).
#'
#' The parameters are taken as the program takes the texts of its boxes. A
#' number is passed as the shortest text of the value the program holds: the
#' coefficients are single-precision, so `0.492` is used as
#' 0.492000013589859; `length` and `runs` are 16-bit whole numbers, rounded
#' halves to even. A character value is read exactly as the window reads its
#' box (`"0,492"` or `"0.492"`), so the numbers are those of
#' `deadwood-cli --conifer 0,492`. A factor is read by its labels, never its
#' codes: `length = factor(50)` is 50, as is a factor among a data frame's
#' columns or a density table's.
#'
#' @param x Path of a field data file, or a data frame of records with the
#'   columns `code`, `d1`, `d2` and `length` and, where it has them, `plot`,
#'   `decay`, `transect_length` and `stratum` (as [read_debris()] returns them).
#'   A data frame is read as the field table of these columns, each number as
#'   the shortest text that reads back to the same double and a factor by its
#'   labels, so its results are those of the same records in a file. A data
#'   frame of several plots is refused: [study()] estimates them.
#' @param length Transect length, m, also the side of the square plot.
#' @param conifer Volume-to-mass coefficient for conifer wood, t/m³ (above 1.5 a warning: likely kg/m³).
#' @param deciduous Volume-to-mass coefficient for deciduous wood, t/m³.
#' @param carbon_fraction Wood mass to carbon, a share from 0 to 1 (above 1 refused: likely per cent).
#' @param runs Number of simulation runs of model 2.
#' @param seed Seed of the generator, a whole number 0..4294967295; `NULL`: drawn
#'   from R's random-number generator ([stats::runif()]), so that [set.seed()]
#'   reproduces the call and consecutive calls differ. The seed used is
#'   returned, and given again it reproduces the numbers; the same seed gives
#'   the numbers of `deadwood-cli --seed`.
#' @param keep_plot Keep the drawing of the last run for [plot()]. Leaving it
#'   out is faster and gives the same numbers.
#' @param deciduous_codes The species codes counted deciduous, separated by
#'   commas (`"Л,Б,Ос"`) or as a character vector; every other code is conifer.
#'   As `deadwood-cli --deciduous-codes`.
#' @param densities `NULL`, or a density table as `deadwood-cli --densities`
#'   takes it: the path of a file with a header (`Код`, optional `Стадия`,
#'   `Плотность`), or a data frame with the columns `code`, optional `decay`
#'   (1-5, `NA`: every class; a fraction is refused, as the
#'   table's text would be) and `density` (t/m³, single precision). A
#'   (code, class) row goes before a code row, which goes before the group's
#'   coefficient.
#' @return An object of class `deadwood_estimate`, a list: `model1` and
#'   `model2` (named numbers `carbon` t C/ha, `volume` m³/ha, `surface` m²/ha,
#'   `pieces` per ha), model 1's standard errors `se` (the same names) and its
#'   95 % intervals `ci95` (a matrix, a row per figure, columns `low` and
#'   `high`; log-normal with t(0.975, records - 1), `NA` for fewer than 2
#'   records or a figure of 0), as the JSON's `model1.se` and `model1.ci95`:
#'   the errors are the program's doubles, the bounds take t from [stats::qt()]
#'   and may differ from the program's in the last bits. Then `runs` (a data frame, one row per run: `carbon`,
#'   `volume`, `surface`, `pieces`, `drawn` = pieces dropped in the run),
#'   `seed`, `records` (intersections in the field data), `species` (a data
#'   frame: each `code` in the order first met, its `records` and the
#'   `first_line` it appears on), `parameters` (the values as the program used
#'   them, with `deciduous_codes` and the `densities` as a data frame),
#'   `warnings` (the program's: a parameter rounded to a whole number, a size
#'   far outside the plot's or any field's, a code that looks like a note;
#'   each also an R warning), `nothing_crossed` (`TRUE` for an empty or
#'   header-only file: a plot that crossed nothing, every figure 0 and `runs`
#'   empty, told by a message), `file` (the data file, `NA` for a data frame) and `drawing` (the
#'   last run's lines, or `NULL`). A species code that looks like a slip for
#'   `"Л"` gives a warning, as in [read_debris()].
#' @section Errors: A refusal of the program (a parameter that is not a number,
#'   a malformed data file) is an error of class `deadwood_error` with the
#'   program's message. For a data frame the message names
#'   «(таблица записей)», its line numbers being the rows.
#' @seealso [study()] for many plots, [plot.deadwood_estimate()].
#' @examples
#' file <- system.file("extdata", "test.txt", package = "deadwood")
#' e <- estimate(file, runs = 5, seed = 20240611)
#' e
#' e$model2["carbon"]
#' e$ci95    # model 1's 95 \% intervals
#' e$runs
#'
#' # A coefficient varied over a loop, on the same records:
#' records <- read_debris(file)
#' sapply(c(0.45, 0.492, 0.52), function(k)
#'   estimate(records, conifer = k, seed = 1)$model1["carbon"])
#' @export
estimate <- function(x, length = 100, conifer = 0.492, deciduous = 0.361, carbon_fraction = 0.5, runs = 1,
                     seed = NULL, keep_plot = TRUE, deciduous_codes = "\u041b", densities = NULL) {
  seed <- check_seed(seed)
  frame <- NULL
  if (is.data.frame(x)) {
    frame <- records_arg(x)
    path <- file <- NA_character_
  } else {
    path <- check_path(x, "x")
    file <- path
  }
  r <- core_call(.dw_estimate(path, frame, length, conifer, deciduous, carbon_fraction, runs, codes_arg(deciduous_codes),
                              densities_arg(densities), seed, isTRUE(keep_plot)))
  Encoding(r$warnings) <- "UTF-8"
  where <- if (is.na(file)) .dw_text("table") else file
  warn_all(where, r$warnings)
  if (r$nothing_crossed) message("deadwood: ", where, .dw_text("nothing"))
  quantities <- c("carbon", "volume", "surface", "pieces")
  se <- stats::setNames(r$se, quantities)
  ci95 <- cbind(low = stats::setNames(r$ci_low, quantities), high = r$ci_high)
  structure(list(model1 = r$model1, model2 = r$model2, se = se, ci95 = ci95,
                 runs = as.data.frame(r$runs),
                 seed = r$seed, records = r$records,
                 species = data.frame(code = r$species$code, records = r$species$records,
                                      first_line = r$species$first_line, stringsAsFactors = FALSE),
                 parameters = r$parameters[c("length", "conifer", "deciduous", "carbon_fraction", "runs",
                                             "deciduous_codes", "densities")],
                 warnings = r$warnings, nothing_crossed = r$nothing_crossed, file = file, drawing = r$drawing),
            class = "deadwood_estimate")
}

# The records of a data frame, checked for their columns; the glue writes
# them as the field table of these columns and reads it as a file is read.
records_arg <- function(x) {
  missing <- setdiff(c("code", "d1", "d2", "length"), names(x))
  if (base::length(missing))
    refuse(paste0(.dw_text("columns"), paste(missing, collapse = ", "), .dw_text("columns_needed")))
  for (name in c("d1", "d2", "length"))
    if (!is.numeric(x[[name]]) && !is.factor(x[[name]]) && !is.character(x[[name]]) && !all(is.na(x[[name]])))
      refuse(paste0("x$", name, .dw_text("numbers"), class(x[[name]])[1]))
  columns <- intersect(c("code", "d1", "d2", "length", "plot", "decay", "transect_length", "stratum"), names(x))
  out <- lapply(as.list(x)[columns], function(column) if (is.character(column)) enc2utf8(column) else column)
  out
}

#' @export
print.deadwood_estimate <- function(x, digits = 15, ...) {
  p <- x$parameters
  cat(.dw_text("estimate"), " / deadwood estimate: ", if (!is.na(x$file)) x$file else .dw_text("table"), "\n",
      sep = "")
  cat("seed ", format(x$seed, scientific = FALSE), ", records ", x$records, ", length ", p$length,
      " m, runs ", p$runs, "\n", sep = "")
  cat("conifer ", format(p$conifer, digits = digits), ", deciduous ", format(p$deciduous, digits = digits),
      ", carbon_fraction ", format(p$carbon_fraction, digits = digits), "\n", sep = "")
  units <- c("carbon (t C/ha)", "volume (m3/ha)", "surface (m2/ha)", "pieces (/ha)")
  figures <- rbind(model1 = x$model1, model2 = x$model2)
  colnames(figures) <- units
  print(figures, digits = digits)
  # Model 1's precision on the plot apart: its rows are not whole numbers.
  q <- names(x$model1)
  precision <- rbind(model1_se = x$se[q], model1_ci95_low = x$ci95[q, "low"], model1_ci95_high = x$ci95[q, "high"])
  colnames(precision) <- units
  print(precision, digits = digits)
  invisible(x)
}

#' Draw the last run of an estimate
#'
#' Draws what the program's plot view shows after the last run: the plot's
#' outline, the red transect through its middle and every piece dropped in
#' the run, each a line with its end tick, in plot coordinates (metres, y
#' growing downward as in the view).
#'
#' @param x An estimate made with `keep_plot = TRUE` (the default).
#' @param main Title of the picture; by default the transect length and the seed.
#' @param ... Passed to [graphics::segments()] for the pieces (e.g. `lwd`).
#' @return `x`, invisibly.
#' @examples
#' e <- estimate(system.file("extdata", "test.txt", package = "deadwood"), seed = 7)
#' plot(e)
#' @export
plot.deadwood_estimate <- function(x, main = NULL, ...) {
  d <- x$drawing
  if (is.null(d)) refuse(.dw_text("no_plot"))
  # Symbols and numbers only: a pdf() device has no Cyrillic in its default fonts.
  if (is.null(main)) main <- paste0("L = ", x$parameters$length, " m, seed ", format(x$seed, scientific = FALSE))
  plot.new()
  plot.window(xlim = c(0, d$width), ylim = c(d$height, 0), asp = 1, xaxs = "i", yaxs = "i")
  # In the order of the plot view: the pieces, then the outline and the
  # transect, which it draws again over every piece.
  l <- d$lines
  segments(l$x1, l$y1, l$x2, l$y2, ...)
  b <- d$boxes
  if (nrow(b)) rect(b$x1, b$y1, b$x2, b$y2)
  cl <- d$coloured
  if (nrow(cl)) segments(cl$x1, cl$y1, cl$x2, cl$y2, col = rgb(cl$red, cl$green, cl$blue, maxColorValue = 255))
  title(main = main)
  invisible(x)
}
