#' Estimate a study: many plots with the same parameters
#'
#' Estimates each data file as one estimate on a fresh state, with the same
#' parameters and, when given, the same seed, as `deadwood-cli` does for the
#' files of its command line, and gives the table of `deadwood-cli --csv`: the
#' same columns, one row per data file, the same numbers. The k-th plot of
#' the call (from 0; a table's plots one each, in its order, any other file
#' one) takes the seed `seedOfPlace(seed, k)`, as `deadwood-cli --seed` does,
#' so a table's plots get the seeds of the same plots as separate files: the
#' first plot keeps `seed`, and `estimate(seed = s$seed[i])` on that plot
#' alone gives its numbers again.
#'
#' A file that cannot be estimated gets a row with its message in `error` and
#' no results; the other files still run, and after the study one warning
#' lists every file and plot not estimated with its message. A results file of the program
#' (`Carbon_...`) among the data is passed by with a message, as
#' `deadwood-cli` passes it by. A species code that looks like a slip for
#' `"Л"` gives a warning naming the file, as deadwood-cli's on standard error,
#' and so does each warning of the `warnings` column. A plot that crossed
#' nothing (an empty or header-only file, a plot named only on empty rows) is
#' a row of zeros, counted in the summary, and told by a message.
#'
#' @param paths Paths of data files; a folder stands for its `.txt` and `.csv`
#'   files (`.TXT` too: the case of the extension does not matter), in the
#'   order of the bytes of their names, Cyrillic names in any locale; a
#'   folder of none is an error naming it. Or a data frame of records, as [estimate()]'s `x`:
#'   one source whose plot column's plots are a row each, the rows of
#'   `study()` of the file it was read from (`file` is `"(таблица записей)"`).
#' @inheritParams estimate
#' @param sec Model 1's correction for pieces that do not lie flat, as
#'   `deadwood-cli --sec`: a number not below 1 (Brown's SEC) that model 1's
#'   carbon, volume and surface are multiplied by; model 2 is not touched.
#' @param half_pi The pi/2 of model 1's expansion, as `deadwood-cli --half-pi`:
#'   `"1.57"` (the window's) or `"exact"`.
#' @return A data frame of class `deadwood_study`, the columns of
#'   `deadwood-cli --csv` in its order, one row per data file, and per plot
#'   of a table with a plot column: `file`, `plot` (`NA` for a file of one
#'   plot), `seed`, the parameters as the program used them (`length`, the
#'   plot's own from a transect-length column, `conifer`, `deciduous`,
#'   `carbon_fraction`, `runs`, `deciduous_codes`, `densities`:
#'   `"Б=0.52 Е/4=0.30000001192092896"`, `NA` without), `records`,
#'   `deciduous_records`, `conifer_records`, model 1's `model1_carbon`,
#'   `model1_pieces`, `model1_volume`, `model1_surface`, model 2's
#'   `model2_carbon`, `model2_volume`, `model2_surface`, `model2_pieces`, for
#'   each of model 2's four figures the sample standard deviation across runs
#'   (`_sd`, `NA` for a single run) and the 2.5 % and 97.5 % quantiles across
#'   runs as [stats::quantile()] gives them (`_q025`, `_q975`; 0 for a plot
#'   that crossed nothing), `warnings` (the program's, joined by `" | "`; `NA`
#'   for none), `error`
#'   (`NA` for a file that succeeded), and for each of model 1's figures
#'   carbon, volume, surface, pieces its standard error and 95 % interval
#'   (`model1_carbon_se`, `model1_carbon_ci_low`, `model1_carbon_ci_high`, ...;
#'   see [estimate()]'s `se` and `ci95`). Last, `model2_reason`: why model 2
#'   was not run on the plot (a plot of several transects), its columns then
#'   `NA`; `NA` where it ran; `transects`, the plot's transects (`NA` without
#'   a «Трансекта» column), and model 1's standard error between them,
#'   `model1_carbon_se_transects` and the same for `volume`, `surface`,
#'   `pieces` (`NA` for fewer than 2). The attribute `transects` is a data
#'   frame of each transect's own model 1 (`file`, `plot`, `transect`,
#'   `length`, `slope`, `horizontal_length`, `records`, `model1_carbon`,
#'   `model1_pieces`, `model1_volume`, `model1_surface`), no rows without the
#'   column.
#' @seealso [summary.deadwood_study()] for the summary across the plots.
#' @examples
#' plots <- system.file("extdata", "study", package = "deadwood")
#' s <- study(plots, runs = 10, seed = 1)
#' s[, c("file", "model1_carbon", "model2_carbon", "model2_carbon_sd")]
#' summary(s)
#' @export
study <- function(paths, length = 100, conifer = 0.492, deciduous = 0.361, carbon_fraction = 0.5, runs = 1,
                  seed = NULL, deciduous_codes = "\u041b", densities = NULL, edge = "clip", bootstrap = 0,
                  jobs = NULL, conifer_se = 0, deciduous_se = 0, carbon_fraction_se = 0,
                  sec = 1, half_pi = "1.57", units = "metric") {
  seed <- check_seed(seed)
  frame <- NULL
  if (is.data.frame(paths)) {
    # The records of a data frame: one source, a plot column's plots a row each.
    frame <- records_arg(paths)
    files <- .dw_text("table")
  } else {
    if (!is.character(paths) || anyNA(paths)) refuse(.dw_text("paths"))
    files <- unlist(lapply(enc2utf8(path.expand(paths)), folder_files), use.names = FALSE)
  }
  r <- core_call(.dw_study(as.character(files), frame, length, conifer, deciduous, carbon_fraction, runs,
                           codes_arg(deciduous_codes), densities_arg(densities), seed, edge, bootstrap, jobs,
                           list(conifer_se, deciduous_se, carbon_fraction_se), sec, half_pi, units))
  warn_all(NULL, r$call_warnings)
  for (p in r$passed) message("deadwood: ", p, .dw_text("passed"))
  warn_all(NULL, r$told)
  for (p in r$nothing_crossed) message("deadwood: ", p, .dw_text("nothing"))
  # Every file or plot not estimated in one warning, after the study.
  failed <- which(!is.na(r$error))
  if (base::length(failed)) {
    Encoding(r$error) <- "UTF-8"
    warning(paste0(.dw_text("failed"), base::length(failed), .dw_text("of"), base::length(r$error), ":\n",
                   paste0(r$file[failed], ": ", r$error[failed], collapse = "\n")), call. = FALSE)
  }

  n <- base::length(r$file)
  p <- r$parameters
  table <- data.frame(file = r$file, plot = r$plot, seed = r$seed, length = r$length,
                      conifer = rep(p$conifer, n), deciduous = rep(p$deciduous, n),
                      carbon_fraction = rep(p$carbon_fraction, n), runs = rep(p$runs, n),
                      deciduous_codes = rep(p$deciduous_codes_text, n),
                      # An empty cell of deadwood-cli's table: no density table.
                      densities = rep(if (nzchar(p$densities_text)) p$densities_text else NA_character_, n),
                      records = as.integer(r$records), deciduous_records = as.integer(r$deciduous_records),
                      conifer_records = as.integer(r$conifer_records), stringsAsFactors = FALSE)
  # In US units each figure's name says its unit (carbon_short_tons_per_acre), as deadwood-cli's.
  k <- r$unit_keys
  figures <- c(paste0("model1_", k[c("carbon", "pieces", "volume", "surface")]),
               paste0("model2_", k[c("carbon", "volume", "surface", "pieces")]))
  for (i in seq_along(figures)) table[[figures[i]]] <- r$figures[[i]]
  spreads <- paste0("model2_", rep(k[c("carbon", "volume", "surface", "pieces")], each = 3), c("_sd", "_q025", "_q975"))
  for (i in seq_along(spreads)) table[[spreads[i]]] <- r$spreads[[i]]
  table$warnings <- r$warnings
  table$error <- r$error
  # After the error, as in deadwood-cli's table, where they were added later.
  model1 <- paste0("model1_", rep(k[c("carbon", "volume", "surface", "pieces")], each = 3), c("_se", "_ci_low", "_ci_high"))
  for (i in seq_along(model1)) table[[model1[i]]] <- r$model1_spreads[[i]]
  # Model 2's edge rule and its interval from replicates (NA without them), as
  # deadwood-cli's table has them after model 1's.
  table$edge <- r$edge
  model2 <- paste0("model2_", rep(k[c("carbon", "volume", "surface", "pieces")], each = 3), c("_se", "_ci_low", "_ci_high"))
  for (i in seq_along(model2)) table[[model2[i]]] <- r$model2_intervals[[i]]
  # Why model 2 was not run on a plot (its figures NA), as deadwood-cli's
  # last column; NA where it ran.
  Encoding(r$model2_reason) <- "UTF-8"
  table$model2_reason <- r$model2_reason
  # The transects of a plot (NA without the column) and model 1's error between them.
  table$transects <- as.integer(r$transects)
  between <- paste0("model1_", k[c("carbon", "volume", "surface", "pieces")], "_se_transects")
  for (i in seq_along(between)) table[[between[i]]] <- r$se_transects[[i]]
  # Each transect's own model 1, a row per transect, by its plot's file and plot.
  t <- r$transect_rows
  Encoding(t$id) <- "UTF-8"
  transects <- data.frame(file = r$file[t$row], plot = r$plot[t$row], transect = t$id, length = t$length,
                          slope = t$slope, horizontal_length = t$horizontal_length,
                          records = as.integer(t$records), model1_carbon = t$carbon, model1_pieces = t$pieces,
                          model1_volume = t$volume, model1_surface = t$surface, stringsAsFactors = FALSE)
  # With a coefficient's error, deadwood-cli's last two columns, and each
  # plot's volumes by coefficient for summary()'s shared part.
  if (!is.null(r$se_coefficients)) {
    table[[paste0("model1_", k[["carbon"]], "_se_coefficients")]] <- r$se_coefficients[[1]]
    table[[paste0("model2_", k[["carbon"]], "_se_coefficients")]] <- r$se_coefficients[[2]]
  }
  # Beside deadwood-cli's columns: the stratum of each plot (the field
  # table's «Страт»), for summary(strata = ).
  table$stratum <- r$stratum
  # The data files estimated, a results file passed by none: a table's plots are rows of one.
  attr(table, "files") <- base::length(files) - base::length(r$passed)
  attr(table, "measure_units") <- p$units
  attr(table, "unit_keys") <- r$unit_keys
  attr(table, "units") <- study_units(names(table), r$unit_symbols)
  attr(table, "transects") <- transects
  if (!is.null(r$se_coefficients))
    attr(table, "coefficients") <- list(coefficients = r$coefficients, volumes = r$coefficient_volumes)
  class(table) <- c("deadwood_study", "data.frame")
  table
}

# The unit of each figure's column: a column model1_carbon_se has its figure's.
study_units <- function(columns, symbols = figure_units) {
  figure <- sub("^model[12]_(over_model1_|minus_model1_)?([a-z]+).*$", "\\2", columns)
  units <- symbols[figure]
  units[grepl("_over_", columns)] <- "ratio"
  names(units) <- columns
  units[!is.na(units) & grepl("^model", columns)]
}

#' The seed of a plot of a study
#'
#' The seed that [study()] and `deadwood-cli --seed` give the plot at `place`
#' of a call whose first seed is `seed`: the plots of a call counted from 0
#' over its files in order, a table's plots a place each, any other file one.
#' Place 0 keeps `seed`. A study split into parts gives the numbers of the
#' whole when each part's plots are estimated with [estimate()] and
#' `seed_of(seed, place)` of their places in the whole.
#'
#' @param seed The first seed of the call, a whole number 0..4294967295, as
#'   `study()`'s `seed` or the `seed` of its first row.
#' @param place The places of the plots, whole numbers from 0.
#' @return The seeds, numbers 0..4294967295, one per place.
#' @examples
#' s <- study(system.file("extdata", "study", package = "deadwood"), seed = 1)
#' identical(seed_of(1, seq_len(nrow(s)) - 1), s$seed)
#' @export
seed_of <- function(seed, place) {
  if (is.null(seed)) refuse(.dw_text("seed"))
  seed <- check_seed(seed)
  if (!is.numeric(place) || anyNA(place) || any(place != floor(place)) || any(place < 0) ||
      any(place > 2^53))
    refuse(.dw_text("place"))
  vapply(as.double(place), function(p) .dw_seed_of(seed, p), 0)
}

# A path as the data files it stands for: a folder its .txt and .csv files
# (in any case) in the order of the bytes of their names, whatever the
# locale; any other path itself. A folder of none is an error naming it.
folder_files <- function(p) {
  if (!dir.exists(p)) return(p)
  inside <- list.files(p, pattern = "\\.(txt|csv)$", ignore.case = TRUE, full.names = FALSE)
  # The names are the file system's bytes, UTF-8 in any locale (in a C locale R
  # cannot compare them otherwise).
  inside <- inside[!dir.exists(file.path(p, inside))]
  if (!base::length(inside)) refuse(paste0(.dw_text("no_files"), p, .dw_text("no_files2")))
  Encoding(inside)[validUTF8(inside)] <- "UTF-8"
  file.path(p, sort(inside, method = "radix"))
}

#' Summary of a study across its plots
#'
#' The plots that succeeded as replicates of one stand, summarised by the
#' program's own study library, so every number, interval ends included, is
#' that of `deadwood-cli --summary` bit for bit: for each per-plot figure its
#' mean, sample standard deviation, standard error of the mean and the 95 %
#' confidence interval of the mean, then model 2 against model 1 plot by plot
#' (the difference model 2 - model 1 and the ratio model 2 / model 1, the
#' latter over the plots where it is a finite number, with no
#' finite-population correction). The design follows the plots as
#' deadwood-cli's does: plots of one size a simple random sample (`"srs"`,
#' with a stand area `"srs-finite"`), plots of unequal size the ratio of
#' means weighted by their areas (`"ratio"`, `"ratio-finite"`), and with
#' `strata` the stratified mean (`"stratified"`, Satterthwaite's degrees of
#' freedom).
#'
#' @param object A table made by [study()].
#' @param stand_area Area of the stand, ha, as `deadwood-cli --stand-area`: the
#'   plots (each of its own `length`² / 10000 ha) a sample without replacement
#'   from it, the standard errors and intervals multiplied by
#'   \eqn{\sqrt{1 - f}}, f = the plots' area / `stand_area`. An area below
#'   that of the plots estimated (those without an error) is refused. `NULL`:
#'   an endless stand.
#' @param plan Half-width of the 95 % interval of the mean, % of the mean, as
#'   `deadwood-cli --plan`: how many plots and runs per plot reach it.
#' @param strata The strata of the stand, as `deadwood-cli --strata`: the path
#'   of a strata table (`Страт`/`stratum`, `Площадь`/`area`, ha) or a data
#'   frame with the columns `stratum` and `area`; each plot's stratum is the
#'   table's `stratum` column (from the field table's «Страт» column).
#' @param level Confidence of the summary's intervals, %, as `deadwood-cli
#'   --level`: 95 or 90 (some carbon standards state precision at 90 %); the
#'   95 % interval's columns stay. Anything else is refused.
#' @param ... Nothing else: an argument summary() does not know is an error.
#' @return A data frame of class `summary.deadwood_study`, one row per figure
#'   (`figure`, `plots`, `mean`, `sd`, `se`, `ci95_low`, `ci95_high`, then
#'   `design` (of the row's own estimate), `level`, `df`, `stand_area`,
#'   `sampled_fraction`, `ci_low`, `ci_high` (the interval at `level`),
#'   `relative_half_width` (its half-width, % of the mean), `total`,
#'   `total_se`, `total_ci_low`, `total_ci_high` (over the stand's area, `NA`
#'   where it is not known) and `deff` (the design effect of a stratified or
#'   ratio summary, as survey's `deff = TRUE`),
#'   `ci_positive_low`, `ci_positive_high`, `ci_form` (the log-normal interval where the
#'   symmetric one reaches below zero, `"lognormal"`, else `"symmetric"` and `NA`),
#'   `plan_plots`, `plan_proportional`, `plan_neyman`, `plan_runs` (the plan's, `NA` without one), the
#'   columns and rows of `deadwood-cli --summary-csv`: the eight figures, then
#'   `model2_minus_model1_carbon`, `model2_over_model1_carbon` and the same for
#'   `volume`, `surface`, `pieces`), with the attributes `files` (data files
#'   given, a table of many plots one), `plots_given` (the table's rows, those
#'   with an error too), `df` (each figure's degrees of freedom), `design` (`"stratified-ratio"` too: strata of plots of unequal size, a ratio of means in each), `stand_area` and `sampled_fraction` (`NA`
#'   where the design has none), `strata` (with `strata`: a list, one element
#'   per stratum with its `stratum`, `area`, `weight`, `plots`,
#'   `sampled_fraction` and `figures`, a data frame as above) and `plan`:
#'   `NULL`, or with `plan` a data frame, a row per figure of the two models:
#'   `figure`, `cv` (the plots' sd / mean), `plots` (the smallest number of
#'   plots, at least 2, whose interval is within `plan` / 100 of the mean) and,
#'   for model 2, `runs` (per plot, for the runs' share of the mean's error,
#'   sd / sqrt(runs * plots), to be at most a tenth of the se), `proportional` and
#'   `neyman` (under strata, the plots of each allocation; each stratum's shares
#'   in its `figures`' `plan_*` columns); `NA` where none can be said. Its
#'   attributes: `half_width` is `plan`, `level` the interval's. With a
#'   coefficient's error in [study()], `coefficient_errors`: a
#'   data frame, a row per carbon figure (`model1_carbon`, `model2_carbon`):
#'   `se_sampling` (the row's `se`), `se_coefficients` (shared by every plot,
#'   not divided by the plots' number), `se_total`, `df_total` (`Inf`: the
#'   normal quantile), `ci95_total_low`, `ci95_total_high`, and at the summary's
#'   `level` `ci_total_low`, `ci_total_high`, `relative_half_width_total`.
#' @examples
#' s <- study(system.file("extdata", "study", package = "deadwood"), seed = 1)
#' summary(s)
#' summary(s, stand_area = 20, plan = 10)
#' @export
summary.deadwood_study <- function(object, stand_area = NULL, plan = NULL, strata = NULL, level = 95, ...) {
  unknown <- list(...)
  if (base::length(unknown)) {
    named <- names(unknown)
    if (is.null(named)) named <- rep("", base::length(unknown))
    refuse(paste0(.dw_text("unknown_argument"), paste(ifelse(nzchar(named), named, "..."), collapse = ", ")))
  }
  # The figures' names in the study's units, per hectare for a table without them.
  keys <- attr(object, "unit_keys")
  if (is.null(keys)) keys <- stats::setNames(quantity_names, quantity_names)
  measure <- attr(object, "measure_units")
  if (is.null(measure)) measure <- "metric"
  figures <- study_figure_names(keys)
  if (!all(c("error", "length", figures) %in% names(object))) refuse(.dw_text("not_study"))
  stand_area <- check_positive(stand_area, "stand_area")
  plan <- check_positive(plan, "plan")
  if (!is.null(strata) && !is.character(strata) && !is.data.frame(strata)) refuse(.dw_text("strata"))
  if (is.character(strata)) strata <- enc2utf8(path.expand(strata))
  files <- attr(object, "files")
  if (is.null(files)) files <- base::length(unique(object$file))
  table <- as.list(object)
  table$length <- as.double(table$length)
  # The level as written, for the study library to take or refuse.
  level <- if (is.numeric(level) && base::length(level) == 1L && !is.na(level)) as.character(level)
           else paste(deparse(level), collapse = " ")
  # A table of other rows than study() gave has lost the split.
  coefficients <- attr(object, "coefficients")
  if (!is.null(coefficients) && base::length(coefficients$volumes) != nrow(object)) coefficients <- NULL
  r <- core_call(.dw_summary(table, as.double(files), stand_area, plan, strata, level, coefficients, measure))
  out <- figure_frame(c(figures, comparison_names(keys)),
                      list(rows = c(r$figures$rows, r$comparison$rows), design = c(r$figures$design, r$comparison$design)))
  attr(out, "files") <- files
  attr(out, "plots_given") <- nrow(object)
  attr(out, "design") <- r$design
  attr(out, "stand_area") <- r$stand_area
  attr(out, "sampled_fraction") <- r$sampled_fraction
  attr(out, "strata") <- if (base::length(r$strata)) lapply(r$strata, function(h) {
    h$figures <- figure_frame(figures, h$figures)
    h
  })
  attr(out, "plan") <- if (!is.null(r$plan)) {
    p <- data.frame(figure = figures, cv = r$plan$cv, plots = r$plan$plots, runs = r$plan$runs,
                    proportional = r$plan$proportional, neyman = r$plan$neyman, stringsAsFactors = FALSE)
    attr(p, "half_width") <- r$plan$half_width
    attr(p, "level") <- r$plan$level
    p
  }
  attr(out, "units") <- study_units(out$figure, r$unit_symbols)
  attr(out, "coefficient_errors") <- if (!is.null(r$coefficient_errors))
    data.frame(figure = paste0(c("model1_", "model2_"), keys[["carbon"]]), do.call(rbind, r$coefficient_errors),
               stringsAsFactors = FALSE, row.names = NULL)
  class(out) <- c("summary.deadwood_study", "data.frame")
  out
}

# The figures the summary describes, in the order of its rows, and the
# comparison of the models after them.
# `keys`: each quantity's name in the study's units (the library's unit_keys);
# a ratio has no unit and keeps the quantity's own.
quantity_names <- c("carbon", "volume", "surface", "pieces")
study_figure_names <- function(keys) {
  c(paste0("model1_", keys[c("carbon", "pieces", "volume", "surface")]),
    paste0("model2_", keys[c("carbon", "volume", "surface", "pieces")]))
}
comparison_names <- function(keys) {
  as.vector(rbind(paste0("model2_minus_model1_", keys[quantity_names]), paste0("model2_over_model1_", quantity_names)))
}

# The library's rows of figures as a data frame, a row per figure, in the
# columns of deadwood-cli's --summary-csv.
figure_frame <- function(figures, part) {
  m <- do.call(rbind, part$rows)
  first <- c("plots", "mean", "sd", "se", "ci95_low", "ci95_high")
  rest <- setdiff(colnames(m), c(first, "df_attribute"))
  out <- data.frame(figure = figures, m[, first, drop = FALSE], design = as.character(part$design),
                    m[, rest, drop = FALSE], stringsAsFactors = FALSE)
  out$plots <- as.integer(out$plots)
  # The degrees of freedom are n - 1 but for a stratified figure's.
  # Which interval a stock reports: the log-normal one where the symmetric one reaches below zero.
  form <- ifelse(is.na(out$ci_positive_low), "symmetric", "lognormal")
  at <- match("ci_positive_high", names(out))
  out <- data.frame(out[seq_len(at)], ci_form = form, out[-seq_len(at)], stringsAsFactors = FALSE,
                    check.names = FALSE)
  attr(out, "df") <- unname(m[, "df_attribute"])
  rownames(out) <- NULL
  out
}

check_positive <- function(x, what) {
  if (is.null(x)) return(NULL)
  if (!is.numeric(x) || base::length(x) != 1L || !is.finite(x) || !(x > 0))
    refuse(paste0(what, .dw_text("positive")))
  as.double(x)
}

print.summary.deadwood_study <- function(x, digits = 15, ...) {
  files <- attr(x, "files")
  given <- attr(x, "plots_given")
  # A subset of the rows keeps no attributes: then only the rows are shown.
  if (!is.null(files) && !is.null(given)) {
    # "1 участка", "21 участка", but "3 участков", "11 участков".
    singular <- given %% 10 == 1 && given %% 100 != 11
    cat(.dw_text("summary"), if (nrow(x)) x$plots[1] else 0, .dw_text("of"), given,
        .dw_text(if (singular) "plots1" else "plots"), if (files != given) paste0(.dw_text("files"), files, ")"),
        "\n", sep = "")
  }
  design <- attr(x, "design")
  if (!is.null(design) && !design %in% c("srs", "srs-finite")) cat(.dw_text("design"), design, "\n", sep = "")
  # Each number with `digits` significant digits, as deadwood-cli --summary
  # writes them (15, trailing zeros dropped).
  number <- function(v) ifelse(is.na(v), "-", formatC(v, digits = digits, format = "g"))
  table <- x
  class(table) <- "data.frame"
  for (a in c("files", "plots_given", "design", "stand_area", "sampled_fraction", "strata", "plan")) attr(table, a) <- NULL
  attr(table, "df") <- NULL
  # As deadwood-cli's text: the interval at another level and its ± % after the 95 % one.
  other <- "level" %in% names(x) && nrow(x) && isTRUE(x$level[1] != 95)
  # The plan's columns print in the plan's own table; the log-normal interval where one is given.
  positive <- !is.null(x$ci_positive_low) && !all(is.na(x$ci_positive_low))
  shown <- c("figure", "plots", "mean", "sd", "se", "ci95_low", "ci95_high",
             if (other) c("ci_low", "ci_high", "relative_half_width"),
             if (positive) c("ci_positive_low", "ci_positive_high", "ci_form"))
  table <- table[intersect(shown, names(table))]
  for (column in intersect(setdiff(shown, c("figure", "plots", "ci_form")), names(x)))
    table[[column]] <- number(x[[column]])
  print(table, row.names = FALSE, right = TRUE)
  if ("total" %in% names(x) && any(!is.na(x$total))) {
    # In US units the figures are per acre and their totals in short tons, ft3, ft2.
    us <- any(grepl("acre", unlist(attr(x, "units")), fixed = TRUE))
    cat(.dw_text(if (us) "totals_us" else "totals"), "\n", sep = "")
    # A subset of the columns prints what it kept.
    totals <- x[!is.na(x$total), intersect(c("figure", "total", "total_se", "total_ci_low", "total_ci_high",
                                             "relative_half_width"), names(x)), drop = FALSE]
    class(totals) <- "data.frame"
    for (a in setdiff(names(attributes(totals)), c("names", "row.names", "class"))) attr(totals, a) <- NULL
    for (column in names(totals)[-1]) totals[[column]] <- number(totals[[column]])
    print(totals, row.names = FALSE, right = TRUE)
  }
  if (isTRUE(attr(x, "design") %in% c("srs-finite", "ratio-finite")))
    cat(.dw_text("stand_line"), .dw_general(attr(x, "stand_area")), .dw_text("stand_line2"),
        .dw_general(attr(x, "sampled_fraction")), .dw_text("stand_line3"), "\n", sep = "")
  plan <- attr(x, "plan")
  if (!is.null(plan)) {
    cat(.dw_text("plan"), .dw_general(attr(plan, "half_width")), "%",
        if (isTRUE(attr(x, "design") %in% c("srs-finite", "ratio-finite"))) .dw_text("plan_finite"), "\n", sep = "")
    shown <- plan
    attr(shown, "half_width") <- NULL
    shown$cv <- number(plan$cv)
    shown$plots <- ifelse(is.na(plan$plots), "-", format(plan$plots, scientific = FALSE, trim = TRUE))
    shown$runs <- ifelse(is.na(plan$runs), "-", format(plan$runs, scientific = FALSE, trim = TRUE))
    for (column in intersect(c("proportional", "neyman"), names(plan)))
      if (all(is.na(plan[[column]]))) shown[[column]] <- NULL else
        shown[[column]] <- ifelse(is.na(plan[[column]]), "-", format(plan[[column]], scientific = FALSE, trim = TRUE))
    print(shown, row.names = FALSE, right = TRUE)
  }
  invisible(x)
}
