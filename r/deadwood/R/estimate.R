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
#' @param runs Number of simulation runs of model 2, a 16-bit whole number as
#'   the window's box holds it: the runs stop at 32 767.
#' @param seed Seed of the generator, a whole number 0..4294967295; `NULL`: drawn
#'   from R's random-number generator ([stats::runif()]), so that [set.seed()]
#'   reproduces the call and consecutive calls differ. The seed used is
#'   returned, and given again it reproduces the numbers; the same seed gives
#'   the numbers of `deadwood-cli --seed`.
#' @param conifer_se,deciduous_se,carbon_fraction_se The coefficients' own
#'   standard errors (t/m³ for the densities), numbers ≥ 0, as
#'   `deadwood-cli --conifer-se`, `--deciduous-se`, `--carbon-fraction-se`; a
#'   density table's `se` column gives its rows' (`СКО` in a file). With some
#'   above 0 the result has `se_coefficients`: the carbon's standard error
#'   from them, `model1` and `model2` (t C/ha), exact for independent
#'   coefficients (see the deadwood-cli documentation, studies).
#' @param keep_plot Keep the drawing of the last run for [plot()]. Off by default:
#'   the drawing of many records is large, and leaving it out is faster and gives
#'   the same numbers; `estimate(..., seed = e$seed, keep_plot = TRUE)` draws the
#'   same run again.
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
#' @param sec Model 1's correction for pieces that do not lie flat, as
#'   `deadwood-cli --sec`: a number not below 1 (Brown's SEC) that model 1's
#'   carbon, volume and surface are multiplied by; model 2 is not touched.
#' @param half_pi The pi/2 of model 1's expansion, as `deadwood-cli --half-pi`:
#'   `"1.57"` (the window's) or `"exact"`.
#' @param units `"metric"` (the default) or `"us"`: diameters in inches,
#'   lengths and transect lengths (`length` too) in feet, every figure per acre
#'   (short tons of carbon, ft³, ft², pieces), its attribute `units` saying so;
#'   the columns of [as.data.frame()] and [study()] then say the unit
#'   (`model1_carbon_short_tons_per_acre`, ...). See `docs/units.md`.
#' @return An object of class `deadwood_estimate`, a list: `model1` and
#'   `model2` (named numbers `carbon` t C/ha, `volume` m³/ha, `surface` m²/ha,
#'   `pieces` per ha), model 1's standard errors `se` (the same names) and its
#'   95 % intervals `ci95` (a matrix, a row per figure, columns `low` and
#'   `high`; log-normal with t(0.975, records - 1), `NA` for fewer than 2
#'   records or a figure of 0), as the JSON's `model1.se` and `model1.ci95`:
#'   the errors and the bounds are the program's doubles (its study library's
#'   t quantile, Boost's). Then `runs` (a data frame, one row per run: `carbon`,
#'   `volume`, `surface`, `pieces`, `drawn` = pieces dropped in the run),
#'   `seed`, `records` (intersections in the field data, an integer), `species` (a data
#'   frame: each `code` in the order first met, its `records` (integer) and the
#'   `first_line` it appears on), `parameters` (the values as the program used
#'   them, with `deciduous_codes` and the `densities` as a data frame),
#'   `warnings` (the program's: a parameter rounded to a whole number, a size
#'   far outside the plot's or any field's, a code that looks like a note;
#'   each also an R warning), `nothing_crossed` (`TRUE` for an empty or
#'   header-only file: a plot that crossed nothing, every figure 0 and `runs`
#'   empty, told by a message), `file` (the data file, `NA` for a data frame), `drawing` (the
#'   last run's lines, or `NULL`) and `model2_reason`: why model 2 was not run
#'   (a plot of several transects), its figures then `NA` and `runs` empty;
#'   `NA` where it ran; `horizontal_length`, the L (m) the figures are per: the
#'   `length` given, or a field table's transect length as read, its
#'   transects end to end made horizontal by their slopes; `transects` (a data
#'   frame, a row per transect of a «Трансекта» column: `id`, `length` along
#'   the ground, `slope` %, `horizontal_length`, `records` and its own model
#'   1: `carbon`, `pieces`, `volume`, `surface`, `carbon_se`) and
#'   `se_transects`, model 1's standard error from the spread between the
#'   transects (length-weighted; `NA` for fewer than 2). A species code that looks like a slip for
#'   `"Л"` gives a warning, as in [read_debris()].
#'   Each figure carries its unit as the attribute `units` (`model1`, `model2`,
#'   `se`, `ci95`, `runs`): carbon t C/ha, volume m3/ha, surface m2/ha, pieces
#'   per ha; `runs$drawn` is an integer. `as.data.frame()` gives the estimate
#'   as one row ([as.data.frame.deadwood_estimate()]).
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
                     seed = NULL, keep_plot = FALSE, deciduous_codes = "\u041b", densities = NULL, edge = "clip",
                     bootstrap = 0, conifer_se = 0, deciduous_se = 0, carbon_fraction_se = 0,
                     sec = 1, half_pi = "1.57", units = "metric") {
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
                              densities_arg(densities), seed, isTRUE(keep_plot), edge, bootstrap,
                              list(conifer_se, deciduous_se, carbon_fraction_se), sec, half_pi, units))
  Encoding(r$warnings) <- "UTF-8"
  Encoding(r$model2_reason) <- "UTF-8"
  where <- if (is.na(file)) .dw_text("table") else file
  warn_all(where, r$warnings)
  if (r$nothing_crossed) message("deadwood: ", where, .dw_text("nothing"))
  quantities <- c("carbon", "volume", "surface", "pieces")
  # The figures' units as the library names them: per hectare, or per acre with units = "us".
  fu <- r$unit_symbols
  se <- with_units(stats::setNames(r$se, quantities), fu)
  ci95 <- cbind(low = stats::setNames(r$ci_low, quantities), high = r$ci_high)
  attr(ci95, "units") <- fu
  # Model 2's interval from its replicates (bootstrap > 0); NA without them.
  model2_se <- with_units(stats::setNames(r$model2_se, quantities), fu)
  model2_ci95 <- cbind(low = stats::setNames(r$model2_ci_low, quantities), high = r$model2_ci_high)
  attr(model2_ci95, "units") <- fu
  runs <- as.data.frame(r$runs)
  runs$drawn <- as.integer(runs$drawn)
  attr(runs, "units") <- c(fu, drawn = "pieces")
  out <- structure(list(model1 = with_units(r$model1, fu), model2 = with_units(r$model2, fu), se = se, ci95 = ci95,
                 model2_se = model2_se, model2_ci95 = model2_ci95,
                 runs = runs,
                 seed = r$seed, records = as.integer(r$records),
                 species = data.frame(code = r$species$code, records = as.integer(r$species$records),
                                      first_line = as.integer(r$species$first_line), stringsAsFactors = FALSE),
                 parameters = r$parameters[c("length", "conifer", "deciduous", "carbon_fraction", "runs",
                                             "deciduous_codes", "densities", "edge", "bootstrap", "sec", "half_pi", "units")],
                 warnings = r$warnings, nothing_crossed = r$nothing_crossed, file = file, drawing = r$drawing,
                 model2_reason = r$model2_reason, horizontal_length = r$horizontal_length,
                 transects = transects_frame(r$transects),
                 se_transects = with_units(stats::setNames(r$se_transects, quantities), fu),
                 unit_keys = r$unit_keys),
            class = "deadwood_estimate")
  # Only where some coefficient has an error: the carbon's from the coefficients.
  if (!is.null(r$se_coefficients)) out$se_coefficients <- with_carbon_unit(r$se_coefficients, fu)
  out
}

# A model-1 and model-2 carbon pair, in the carbon's unit of `fu` (t C/ha, or per acre).
with_carbon_unit <- function(x, fu) {
  attr(x, "units") <- c(model1 = fu[["carbon"]], model2 = fu[["carbon"]])
  x
}

# Each transect's own model 1 as a data frame, a row per transect.
transects_frame <- function(t) {
  Encoding(t$id) <- "UTF-8"
  frame <- as.data.frame(t, stringsAsFactors = FALSE)
  frame$records <- as.integer(frame$records)
  frame
}

# The records of a data frame, checked for their columns; the glue writes
# them as the field table of these columns and reads it as a file is read.
records_arg <- function(x) {
  # Crossing diameters stand in for the ends, and the length is then optional.
  needed <- if ("diameter" %in% names(x)) c("code", "diameter") else c("code", "d1", "d2", "length")
  missing <- setdiff(needed, names(x))
  if (base::length(missing))
    refuse(paste0(.dw_text("columns"), paste(missing, collapse = ", "), .dw_text("columns_needed")))
  for (name in intersect(c("d1", "d2", "length", "diameter", "tilt"), names(x)))
    if (!is.numeric(x[[name]]) && !is.factor(x[[name]]) && !is.character(x[[name]]) && !all(is.na(x[[name]])))
      refuse(paste0("x$", name, .dw_text("numbers"), class(x[[name]])[1]))
  columns <- intersect(c("code", "d1", "d2", "length", "plot", "decay", "transect_length", "stratum", "diameter", "tilt",
                         "transect", "slope"),
                       names(x))
  out <- lapply(as.list(x)[columns], function(column) if (is.character(column)) enc2utf8(column) else column)
  out
}

# The unit of each figure, attached to the figures as their attribute "units".
figure_units <- c(carbon = "t C/ha", volume = "m3/ha", surface = "m2/ha", pieces = "pieces/ha")
with_units <- function(x, units = figure_units) {
  attr(x, "units") <- units[names(x)]
  x
}

# An estimate's units and its figures' names in the columns: those of the
# call (US units per acre), or per hectare for an estimate made before them.
estimate_units <- function(x) {
  if (is.null(x$model1) || is.null(attr(x$model1, "units"))) return(figure_units)
  attr(x$model1, "units")[names(figure_units)]
}
estimate_keys <- function(x) {
  if (is.null(x$unit_keys)) stats::setNames(names(figure_units), names(figure_units)) else x$unit_keys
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
  fu <- estimate_units(x)
  units <- paste0(names(fu), " (", fu, ")")
  figures <- rbind(model1 = x$model1, model2 = x$model2)
  colnames(figures) <- units
  print(figures, digits = digits)
  if (!is.na(x$model2_reason)) cat("model2: ", x$model2_reason, "\n", sep = "")
  # Model 1's precision on the plot apart: its rows are not whole numbers.
  q <- names(x$model1)
  precision <- rbind(model1_se = x$se[q], model1_ci95_low = x$ci95[q, "low"], model1_ci95_high = x$ci95[q, "high"])
  colnames(precision) <- units
  print(precision, digits = digits)
  invisible(x)
}

#' An estimate as one row
#'
#' The figures of an estimate as one row of a data frame, named as the
#' columns of [study()]: `file`, `seed`, `records`, `length`, `runs`, model
#' 1's and model 2's figures (`model1_carbon`, ..., `model2_pieces`) and model
#' 1's standard errors and intervals (`model1_carbon_se`,
#' `model1_carbon_ci_low`, `model1_carbon_ci_high`, ...), `model2_reason` and
#' model 1's error between transects (`model1_carbon_se_transects`, ...);
#' `length` is the L used. Its attribute `units` names the unit of each
#' figure's column.
#'
#' @param x An estimate made by [estimate()].
#' @param row.names,optional As for [as.data.frame()]; `row.names` names the row.
#' @param ... Not used.
#' @return A data frame of one row.
#' @examples
#' e <- estimate(system.file("extdata", "test.txt", package = "deadwood"), seed = 1)
#' as.data.frame(e)
#' @export
as.data.frame.deadwood_estimate <- function(x, row.names = NULL, optional = FALSE, ...) {
  q <- names(figure_units)
  fu <- estimate_units(x)
  keys <- estimate_keys(x)
  # The L used, as study()'s length: a field table's own, decimals and all.
  row <- list(file = x$file, seed = x$seed, records = x$records, length = x$horizontal_length,
              runs = x$parameters$runs)
  units <- character()
  for (model in c("model1", "model2"))
    for (figure in q) {
      row[[paste0(model, "_", keys[[figure]])]] <- unname(x[[model]][figure])
      units[paste0(model, "_", keys[[figure]])] <- fu[[figure]]
    }
  for (figure in q) {
    columns <- paste0("model1_", keys[[figure]], c("_se", "_ci_low", "_ci_high"))
    row[[columns[1]]] <- unname(x$se[figure])
    row[[columns[2]]] <- unname(x$ci95[figure, "low"])
    row[[columns[3]]] <- unname(x$ci95[figure, "high"])
    units[columns] <- fu[[figure]]
  }
  row$model2_reason <- x$model2_reason
  for (figure in q) row[[paste0("model1_", keys[[figure]], "_se_transects")]] <- unname(x$se_transects[figure])
  units[paste0("model1_", keys[q], "_se_transects")] <- fu[q]
  out <- as.data.frame(row, stringsAsFactors = FALSE)
  if (!is.null(row.names)) rownames(out) <- row.names
  attr(out, "units") <- units
  out
}

#' Draw the last run of an estimate
#'
#' Draws what the program's plot view shows after the last run: the plot's
#' outline, the red transect through its middle and every piece dropped in
#' the run, each a line with its end tick, in plot coordinates with axes in
#' metres (y growing downward as in the view). The segments that cross the
#' transect are drawn in blue, the others in grey. A plot that crossed
#' nothing is drawn as its outline and transect.
#'
#' @param x An estimate made with `keep_plot = TRUE` (without it the pieces
#'   are not kept, and plot() says how to keep them).
#' @param main Title of the picture; by default the transect length and the seed.
#' @param crossed,other Colours of the segments that cross the transect and of the others.
#' @param ... Passed to [graphics::segments()] for the pieces (e.g. `lwd`).
#' @return `x`, invisibly.
#' @examples
#' e <- estimate(system.file("extdata", "test.txt", package = "deadwood"), seed = 7, keep_plot = TRUE)
#' plot(e)
#' @export
plot.deadwood_estimate <- function(x, main = NULL, crossed = "blue", other = "grey50", ...) {
  d <- x$drawing
  L <- x$parameters$length
  if (is.null(d) && !isTRUE(x$nothing_crossed)) refuse(.dw_text("no_plot"))
  # Symbols and numbers only: a pdf() device has no Cyrillic in its default fonts.
  if (is.null(main)) main <- paste0("L = ", L, " m, seed ", format(x$seed, scientific = FALSE))
  # A plot that crossed nothing has no run to draw: its outline and transect.
  if (is.null(d) || !nrow(d$boxes)) {
    empty <- data.frame(x1 = numeric(), y1 = numeric(), x2 = numeric(), y2 = numeric())
    d <- list(width = L, height = L, boxes = data.frame(x1 = 0, y1 = 0, x2 = L, y2 = L), lines = empty,
              coloured = data.frame(x1 = L / 2, y1 = 0, x2 = L / 2, y2 = L, red = 200L, green = 0L, blue = 0L))
  }
  graphics::plot.new()
  graphics::plot.window(xlim = c(0, d$width), ylim = c(d$height, 0), asp = 1, xaxs = "i", yaxs = "i")
  graphics::axis(1)
  graphics::axis(2)
  graphics::title(main = main, xlab = "x, m", ylab = "y, m")
  # In the order of the plot view: the pieces, then the outline and the
  # transect, which it draws again over every piece.
  l <- d$lines
  cl <- d$coloured
  if (nrow(l)) {
    across <- rep(FALSE, nrow(l))
    for (t in seq_len(nrow(cl))) across <- across | crosses(l, cl[t, ])
    graphics::segments(l$x1, l$y1, l$x2, l$y2, col = ifelse(across, crossed, other), ...)
  }
  b <- d$boxes
  if (nrow(b)) graphics::rect(b$x1, b$y1, b$x2, b$y2)
  if (nrow(cl))
    graphics::segments(cl$x1, cl$y1, cl$x2, cl$y2, col = grDevices::rgb(cl$red, cl$green, cl$blue, maxColorValue = 255))
  invisible(x)
}

# Which of the segments s meet the segment t (its ends on each other's sides).
crosses <- function(s, t) {
  side <- function(ax, ay, bx, by, px, py) sign((bx - ax) * (py - ay) - (by - ay) * (px - ax))
  side(t$x1, t$y1, t$x2, t$y2, s$x1, s$y1) * side(t$x1, t$y1, t$x2, t$y2, s$x2, s$y2) <= 0 &
    side(s$x1, s$y1, s$x2, s$y2, t$x1, t$y1) * side(s$x1, s$y1, s$x2, s$y2, t$x2, t$y2) <= 0
}
