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
#' no results; the other files still run. A results file of the program
#' (`Carbon_...`) among the data is passed by with a message, as
#' `deadwood-cli` passes it by. A species code that looks like a slip for
#' `"Л"` gives a warning naming the file, as deadwood-cli's on standard error,
#' and so does each warning of the `warnings` column. A plot that crossed
#' nothing (an empty or header-only file, a plot named only on empty rows) is
#' a row of zeros, counted in the summary, and told by a message.
#'
#' @param paths Paths of data files; a folder stands for its `.txt` files, in
#'   the order of their names.
#' @inheritParams estimate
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
#'   see [estimate()]'s `se` and `ci95`).
#' @seealso [summary.deadwood_study()] for the summary across the plots.
#' @examples
#' plots <- system.file("extdata", "study", package = "deadwood")
#' s <- study(plots, runs = 10, seed = 1)
#' s[, c("file", "model1_carbon", "model2_carbon", "model2_carbon_sd")]
#' summary(s)
#' @export
study <- function(paths, length = 100, conifer = 0.492, deciduous = 0.361, carbon_fraction = 0.5, runs = 1,
                  seed = NULL, deciduous_codes = "\u041b", densities = NULL) {
  if (!is.character(paths) || anyNA(paths)) refuse(.dw_text("paths"))
  seed <- check_seed(seed)
  files <- unlist(lapply(enc2utf8(path.expand(paths)), function(p) {
    if (!dir.exists(p)) return(p)
    inside <- list.files(p, pattern = "\\.txt$", full.names = FALSE)
    # In the order of the bytes of the names, whatever the locale.
    file.path(p, sort(inside, method = "radix"))
  }), use.names = FALSE)
  r <- core_call(.dw_study(as.character(files), length, conifer, deciduous, carbon_fraction, runs,
                           codes_arg(deciduous_codes), densities_arg(densities), seed))
  warn_all(NULL, r$call_warnings)
  for (p in r$passed) message("deadwood: ", p, .dw_text("passed"))
  warn_all(NULL, r$told)
  for (p in r$nothing_crossed) message("deadwood: ", p, .dw_text("nothing"))

  n <- base::length(r$file)
  p <- r$parameters
  table <- data.frame(file = r$file, plot = r$plot, seed = r$seed, length = r$length,
                      conifer = rep(p$conifer, n), deciduous = rep(p$deciduous, n),
                      carbon_fraction = rep(p$carbon_fraction, n), runs = rep(p$runs, n),
                      deciduous_codes = rep(p$deciduous_codes_text, n),
                      # An empty cell of deadwood-cli's table: no density table.
                      densities = rep(if (nzchar(p$densities_text)) p$densities_text else NA_character_, n),
                      records = r$records, deciduous_records = r$deciduous_records,
                      conifer_records = r$conifer_records, stringsAsFactors = FALSE)
  figures <- c("model1_carbon", "model1_pieces", "model1_volume", "model1_surface",
               "model2_carbon", "model2_volume", "model2_surface", "model2_pieces")
  for (i in seq_along(figures)) table[[figures[i]]] <- r$figures[[i]]
  spreads <- paste0("model2_", rep(c("carbon", "volume", "surface", "pieces"), each = 3), c("_sd", "_q025", "_q975"))
  for (i in seq_along(spreads)) table[[spreads[i]]] <- r$spreads[[i]]
  table$warnings <- r$warnings
  table$error <- r$error
  # After the error, as in deadwood-cli's table, where they were added later.
  model1 <- paste0("model1_", rep(c("carbon", "volume", "surface", "pieces"), each = 3), c("_se", "_ci_low", "_ci_high"))
  for (i in seq_along(model1)) table[[model1[i]]] <- r$model1_spreads[[i]]
  # The data files estimated, a results file passed by none: a table's plots are rows of one.
  attr(table, "files") <- base::length(files) - base::length(r$passed)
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
# rest two. `correction` (the finite-population factor) multiplies the se,
# and so the interval; the sd stays the plots'.
describe <- function(x, correction = 1) {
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
  if (correction != 1 && is.finite(se)) se <- se * correction
  half <- qt(0.975, n - 1) * se
  out[c("sd", "se", "ci95_low", "ci95_high")] <- c(s, se, m - half, m + half)
  out
}

# The finite-population factor sqrt(1 - n a / A) of n plots of a ha out of A
# ha; 1 without a stand area.
finite_correction <- function(plots, plot_area, stand_area) {
  if (is.null(stand_area)) return(1)
  f <- plots * plot_area / stand_area
  sqrt(max(0, 1 - f))
}

# The smallest n >= 2 with t(0.975, n - 1) * cv / sqrt(n) * sqrt(1 - n a / A)
# <= half_width / 100; NA (the program's 0) where cv is not a finite number
# >= 0 or none up to the stand's every plot (or 2^53) is enough. The search of
# deadwood-cli: doubling, then halving the gap.
planned_plots <- function(cv, half_width, plot_area, stand_area) {
  if (!is.finite(cv) || cv < 0 || !(half_width > 0)) return(NA_real_)
  target <- half_width / 100
  enough <- function(n) qt(0.975, n - 1) * cv / sqrt(n) * finite_correction(n, plot_area, stand_area) <= target
  high <- 2^53
  if (!is.null(stand_area)) high <- max(2, ceiling(stand_area / plot_area))
  low <- 2
  upper <- 2
  while (upper < high && !enough(upper)) {
    low <- upper + 1
    upper <- min(high, upper * 2)
  }
  if (!enough(upper)) return(NA_real_)
  while (low < upper) {
    mid <- low + floor((upper - low) / 2)
    if (enough(mid)) upper <- mid else low <- mid + 1
  }
  upper
}

# The fewest runs with sd / sqrt(runs) below a tenth of se; NA (the program's
# 0) where either is not a finite number or se is 0.
planned_runs <- function(run_sd, se) {
  if (!is.finite(run_sd) || !is.finite(se) || !(se > 0) || run_sd < 0) return(NA_real_)
  ratio <- 10 * run_sd / se
  runs <- floor(ratio * ratio) + 1
  if (runs < 9.2e18) runs else NA_real_
}

# The run-to-run sd of a model-2 figure over the plots: the root of the mean of
# the plots' variances, in the order of the plots.
pooled_run_sd <- function(sds) {
  sds <- sds[!is.na(sds)]
  if (!base::length(sds)) return(NaN)
  squares <- 0
  for (v in sds) squares <- squares + v * v
  sqrt(squares / base::length(sds))
}

check_positive <- function(x, what) {
  if (is.null(x)) return(NULL)
  if (!is.numeric(x) || base::length(x) != 1L || !is.finite(x) || !(x > 0))
    refuse(paste0(what, .dw_text("positive")))
  as.double(x)
}

#' Summary of a study across its plots
#'
#' The plots that succeeded as replicates of one stand: for each per-plot
#' figure its mean, sample standard deviation, standard error of the mean and
#' the 95 % confidence interval of the mean (Student's t with n - 1 degrees of
#' freedom), then model 2 against model 1 plot by plot (the difference
#' model 2 - model 1 and the ratio model 2 / model 1, the latter over the
#' plots where it is a finite number, described alike, with no
#' finite-population correction), as `deadwood-cli --summary` (and
#' `--summary-csv`) gives them.
#'
#' @param object A table made by [study()].
#' @param stand_area Area of the stand, ha, as `deadwood-cli --stand-area`: the
#'   plots (of `length`² / 10000 ha each) a sample without replacement from it,
#'   the standard errors and intervals of the figures multiplied by
#'   \eqn{\sqrt{1 - f}}, f = plots × plot area / `stand_area`. An area below
#'   that of the plots estimated (those without an error) is refused. `NULL`: an endless stand.
#' @param plan Half-width of the 95 % interval of the mean, % of the mean, as
#'   `deadwood-cli --plan`: how many plots and runs per plot reach it.
#' @param ... Not used.
#' @return A data frame of class `summary.deadwood_study`, one row per figure
#'   (`figure`, `plots`, `mean`, `sd`, `se`, `ci95_low`, `ci95_high`, the
#'   columns and rows of `deadwood-cli --summary-csv`: the eight figures, then
#'   `model2_minus_model1_carbon`, `model2_over_model1_carbon` and the same for
#'   `volume`, `surface`, `pieces`), with the attributes `files` (data files
#'   given, a table of many plots one), `plots_given` (the table's rows, those with an error too), `design` (`"srs"`, or `"srs-finite"` with a stand area),
#'   `stand_area` and `sampled_fraction` (`NA` without a stand area) and
#'   `plan`: `NULL`, or with `plan` a data frame, a row per figure of the two
#'   models: `figure`, `cv` (the plots' sd / mean), `plots` (the smallest
#'   number of plots, at least 2, with t(0.975, n - 1) × cv / \eqn{\sqrt{n}}
#'   (× \eqn{\sqrt{1 - f}}) within `plan` / 100) and, for model 2, `runs` (per
#'   plot, for the runs' error, their sd pooled over the plots / \eqn{\sqrt{runs}},
#'   to fall below a tenth of the se); `NA` where none can be said. Its
#'   attribute `half_width` is `plan`. The means, sds and ses are the
#'   program's doubles; the bounds and the plan take t from [stats::qt()],
#'   the program from Boost, so the bounds may differ in the last bits.
#' @examples
#' s <- study(system.file("extdata", "study", package = "deadwood"), seed = 1)
#' summary(s)
#' summary(s, stand_area = 20, plan = 10)
#' @export
summary.deadwood_study <- function(object, stand_area = NULL, plan = NULL, ...) {
  if (!all(c("error", "length", study_figures) %in% names(object))) refuse(.dw_text("not_study"))
  stand_area <- check_positive(stand_area, "stand_area")
  plan <- check_positive(plan, "plan")
  ok <- is.na(object$error)
  # The plot's side, as the first plot estimated has it.
  side <- if (any(ok)) as.double(object$length[ok][1]) else 100
  plot_area <- side * side / 10000
  # A row is a plot; a part of a table, its files as its plots' distinct files.
  files <- attr(object, "files")
  if (is.null(files)) files <- base::length(unique(object$file))
  n <- sum(ok)
  # The stand against the plots estimated, not the rows.
  if (!is.null(stand_area) && n * plot_area > stand_area)
    refuse(paste0("stand_area", .dw_text("stand_small"), .dw_general(stand_area), .dw_text("stand_small2"), n,
                  " \u00d7 ", .dw_general(plot_area), .dw_text("ha"), " = ", .dw_general(n * plot_area),
                  .dw_text("ha"), ")"))
  correction <- finite_correction(n, plot_area, stand_area)
  rows <- lapply(study_figures, function(f) describe(object[[f]][ok], correction))
  figures <- study_figures
  for (q in c("carbon", "volume", "surface", "pieces")) {
    a <- object[[paste0("model1_", q)]][ok]
    b <- object[[paste0("model2_", q)]][ok]
    ratio <- b / a
    rows <- c(rows, list(describe(b - a), describe(ratio[is.finite(ratio)])))
    figures <- c(figures, paste0("model2_minus_model1_", q), paste0("model2_over_model1_", q))
  }
  out <- data.frame(figure = figures, do.call(rbind, rows), stringsAsFactors = FALSE)
  out$plots <- as.integer(out$plots)
  rownames(out) <- NULL
  attr(out, "files") <- files
  attr(out, "plots_given") <- nrow(object)
  attr(out, "design") <- if (is.null(stand_area)) "srs" else "srs-finite"
  attr(out, "stand_area") <- if (is.null(stand_area)) NA_real_ else stand_area
  attr(out, "sampled_fraction") <- if (is.null(stand_area)) NA_real_ else n * plot_area / stand_area
  attr(out, "plan") <- if (!is.null(plan)) study_plan(out, object[ok, , drop = FALSE], plan, plot_area, stand_area)
  class(out) <- c("summary.deadwood_study", "data.frame")
  out
}

# What --plan adds: per figure its cv and the plots it needs, per model-2
# figure the runs.
study_plan <- function(described, plots, half_width, plot_area, stand_area) {
  at <- match(study_figures, described$figure)
  mean <- described$mean[at]
  sd <- described$sd[at]
  cv <- ifelse(!is.na(mean) & mean > 0, sd / mean, NA_real_)
  needed <- vapply(cv, planned_plots, 0, half_width = half_width, plot_area = plot_area, stand_area = stand_area)
  runs <- rep(NA_real_, base::length(study_figures))
  for (i in which(startsWith(study_figures, "model2_"))) {
    sds <- plots[[paste0(study_figures[i], "_sd")]]
    runs[i] <- planned_runs(pooled_run_sd(if (is.null(sds)) numeric() else sds), described$se[at[i]])
  }
  out <- data.frame(figure = study_figures, cv = cv, plots = needed, runs = runs, stringsAsFactors = FALSE)
  attr(out, "half_width") <- half_width
  out
}

#' @export
print.summary.deadwood_study <- function(x, digits = 15, ...) {
  files <- attr(x, "files")
  given <- attr(x, "plots_given")
  # "1 участка", "21 участка", but "3 участков", "11 участков".
  singular <- given %% 10 == 1 && given %% 100 != 11
  cat(.dw_text("summary"), if (nrow(x)) x$plots[1] else 0, .dw_text("of"), given,
      .dw_text(if (singular) "plots1" else "plots"), if (files != given) paste0(.dw_text("files"), files, ")"), "\n",
      sep = "")
  # Each number with `digits` significant digits, as deadwood-cli --summary
  # writes them (15, trailing zeros dropped).
  number <- function(v) ifelse(is.na(v), "-", formatC(v, digits = digits, format = "g"))
  table <- x
  class(table) <- "data.frame"
  for (a in c("files", "plots_given", "design", "stand_area", "sampled_fraction", "plan")) attr(table, a) <- NULL
  for (column in c("mean", "sd", "se", "ci95_low", "ci95_high")) table[[column]] <- number(x[[column]])
  print(table, row.names = FALSE, right = TRUE)
  if (identical(attr(x, "design"), "srs-finite"))
    cat(.dw_text("stand_line"), .dw_general(attr(x, "stand_area")), .dw_text("stand_line2"),
        .dw_general(attr(x, "sampled_fraction")), .dw_text("stand_line3"), "\n", sep = "")
  plan <- attr(x, "plan")
  if (!is.null(plan)) {
    cat(.dw_text("plan"), .dw_general(attr(plan, "half_width")), "%",
        if (identical(attr(x, "design"), "srs-finite")) .dw_text("plan_finite"), "\n", sep = "")
    shown <- plan
    attr(shown, "half_width") <- NULL
    shown$cv <- number(plan$cv)
    shown$plots <- ifelse(is.na(plan$plots), "-", format(plan$plots, scientific = FALSE, trim = TRUE))
    shown$runs <- ifelse(is.na(plan$runs), "-", format(plan$runs, scientific = FALSE, trim = TRUE))
    print(shown, row.names = FALSE, right = TRUE)
  }
  invisible(x)
}
