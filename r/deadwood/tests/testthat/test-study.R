# study() against deadwood-cli's own tables, read back: the same columns, the
# same numbers to the last bit.

# The study's plots, one file the program refuses among them.
study_files <- function() {
  bad <- fixture("Л,24.5,18,6.3\nЛ,24.5,18\n", "plot_bad.txt")
  plots <- list.files(study_dir(), full.names = TRUE)
  c(plots[1:2], bad, plots[-(1:2)])
}

test_that("study() is deadwood-cli's --csv table", {
  program <- cli()
  files <- study_files()
  for (runs in c(1, 4)) {
    out <- cli_csv(c("--seed", "7", "-n", runs, "-L", "40", "--conifer", "0,45", shQuote(files)))
    expect_identical(out$status, 1L)  # the bad file
    s <- study(files, runs = runs, length = 40, conifer = 0.45, seed = 7)
    expect_identical(nrow(s), length(files))
    expect_cli_table(s, out$table, paste("runs", runs))
    expect_true(all(is.na(s$error[-3])))
  }
})

# A study as a crew keeps it: one sheet with a plot column, a piece number,
# notes, decay classes and a transect length; a plot with nothing on it.
field_table <- function() {
  fixture(paste0("Участок;№;Порода;D1;D2;Длина;Стадия;Длина трансекты;Примечание\n",
                 "1;1;Л;24,5;18;6,3;2;40;\n",
                 "1;2;Б;20,4;6;9,5;3;40;гниль\n",
                 "2;1;Х;13,1;8;2,4;1;;\n",
                 "7;;;;;;;;ничего\n",
                 "2;2;Ос;22,7;7;2,7;;;\n",
                 "1;3;Х;36,1;13;4,8;3;40;\n"), "field.txt")
}

test_that("a table of several plots gives a row per plot, as deadwood-cli's, codes and densities too", {
  program <- cli()
  table <- field_table()
  densities <- fixture("Код;Стадия;Плотность\nБ;;0,52\nХ;3;0,3\n", "densities.txt")
  frame <- data.frame(code = c("Б", "Х"), decay = c(NA, 3), density = c(0.52, 0.3))
  files <- c(table, file.path(study_dir(), "plot001.txt"))
  for (runs in c(1, 3)) {
    out <- cli_csv(c("--seed", "11", "-n", runs, "-L", "30", "--deciduous-codes", shQuote("Л,Б,Ос"),
                     "--densities", shQuote(densities), shQuote(files)))
    expect_identical(out$status, 0L)
    s <- study(files, runs = runs, length = 30, seed = 11, deciduous_codes = "Л,Б,Ос", densities = densities)
    expect_cli_table(s, out$table, paste("runs", runs))
    expect_identical(s$plot, c("1", "2", "7", NA))
    expect_identical(s$length, c(40, 30, 30, 30))
    # The same densities as a data frame: the same table.
    expect_identical(study(files, runs = runs, length = 30, seed = 11, deciduous_codes = c("Л", "Б", "Ос"),
                           densities = frame), s)
  }
  # Every plot of the table its own seed, from the call's and its place.
  expect_identical(anyDuplicated(s$seed[1:3]), 0L)
  expect_identical(s$seed[1], 11)
  # The zero plot: counted, with zeros.
  zero <- s[s$plot %in% "7", ]
  expect_identical(c(zero$records, zero$model1_carbon, zero$model2_carbon), c(0, 0, 0))
  expect_true(is.na(zero$error))
  # Two files, four plots: counted apart.
  expect_identical(attr(summary(s), "files"), 2L)
  expect_identical(attr(summary(s), "plots_given"), 4L)
  expect_identical(summary(s)$plots[1], 4L)
  expect_output(print(summary(s)), "Сводка по участкам: обработано 4 из 4 участков (файлов данных: 2)", fixed = TRUE)
})

test_that("a plot of a table is the plot as a file of its own, with its printed seed", {
  s <- study(field_table(), runs = 2, length = 30, seed = 5)
  alone <- fixture("Порода;D1;D2;Длина\nХ;13,1;8;2,4\nОс;22,7;7;2,7\n")
  e <- estimate(alone, runs = 2, length = 30, seed = s$seed[2], keep_plot = FALSE)
  expect_identical(s$model2_carbon[2], e$model2[["carbon"]])
  expect_identical(s$model1_carbon[2], e$model1[["carbon"]])
  expect_message(study(field_table(), seed = 5), "участок 7: пересечений нет, запас 0", fixed = TRUE)
})

test_that("a table's plots take the seeds of the same plots as files, in order; a failed plot keeps its length", {
  table <- fixture(paste0("Участок;Порода;D1;D2;Длина;Длина трансекты\n",
                          "1;Е;21,5;16;2,5;100\n2;Е;27,9;19;5,5;100\n3;Л;18;12;0;50\n4;Е;21;16;2;abc\n"),
                   "t.txt")
  after <- fixture("Л,18,12,6\n", "a.txt")
  s <- study(c(table, after), seed = 7)
  # Places 0 to 4 of the call, 7 xor fmix32(k * 0x9E3779B9); the third and
  # fourth fail (a piece of length 0, a transect length that is no number)
  # and have no seed; the third keeps its own length, the fourth has none.
  expect_identical(s$seed, c(7, 2462723849, NA, NA, 1275600312))
  expect_identical(s$length, c(100, 100, 50, NA, 100))
  expect_match(s$error[3], "^участок 3: ")
  expect_match(s$error[4], "^участок 4: участок 4, длина трансекты")
  one <- fixture("Е,27.9,19,5.5\n")
  expect_identical(s$model2_carbon[2], estimate(one, seed = 2462723849)$model2[["carbon"]])
})

test_that("summary() is deadwood-cli's --summary-csv table", {
  program <- cli()
  files <- study_files()
  csv <- tempfile(fileext = ".csv")
  system2(program, c("--seed", "3", "-n", "3", "--jobs", "1", "--summary-csv", shQuote(csv), shQuote(files)),
          stdout = FALSE, stderr = FALSE)
  expected <- read_table(csv)
  s <- summary(study(files, runs = 3, seed = 3))
  expect_identical(attr(s, "files"), length(files))
  expect_identical(names(s), names(expected))
  expect_identical(s$figure, expected$figure)
  expect_identical(as.double(s$plots), expected$plots)
  # The same sums in the same order: the same doubles.
  # The same library: the same doubles, interval ends included.
  for (column in c("mean", "sd", "se", "ci95_low", "ci95_high"))
    expect_identical(s[[column]], expected[[column]], label = column)
})

test_that("summary(stand_area, plan) is deadwood-cli's --stand-area and --plan", {
  files <- study_files()
  for (design in list(list(), list(stand_area = 30), list(plan = 10), list(stand_area = 7, plan = 4.5))) {
    args <- c(if (!is.null(design$stand_area)) c("--stand-area", design$stand_area),
              if (!is.null(design$plan)) c("--plan", design$plan))
    csv <- tempfile(fileext = ".csv")
    lines <- cli_json(c("--seed", "3", "-n", "3", "--summary-csv", shQuote(csv), args, shQuote(files)))
    expected <- read_table(csv)
    json <- lines[[length(lines)]]$summary
    s <- do.call(summary, c(list(study(files, runs = 3, seed = 3)), design))
    label <- paste(args, collapse = " ")
    expect_identical(names(s), names(expected))
    expect_identical(s$figure, expected$figure, label = label)
    for (column in c("plots", "mean", "sd", "se", "ci95_low", "ci95_high"))
      expect_identical(as.double(s[[column]]), expected[[column]], label = paste(label, column))
    expect_identical(attr(s, "design"), json$design)
    expect_identical(attr(s, "stand_area"), json_number(json$stand_area))
    expect_identical(attr(s, "sampled_fraction"), json_number(json$sampled_fraction))
    plan <- attr(s, "plan")
    if (is.null(design$plan)) {
      expect_null(plan)
      next
    }
    expect_identical(attr(plan, "half_width"), design$plan)
    for (i in seq_len(nrow(plan))) {
      model <- sub("_.*", "", plan$figure[i])
      quantity <- sub(".*_", "", plan$figure[i])
      p <- json$plan[[model]][[quantity]]
      expect_identical(plan$cv[i], json_number(p$cv), label = plan$figure[i])
      expect_identical(as.double(plan$plots[i]), json_number(p$plots), label = plan$figure[i])
      expect_identical(as.double(plan$runs[i]),
                       if (model == "model1") NA_real_ else json_number(json$plan$runs[[quantity]]),
                       label = plan$figure[i])
    }
  }
})

test_that("summary() of a hand-checkable sample", {
  table <- study(study_dir(), seed = 1)[1:3, ]
  table$model1_carbon <- c(2, 4, 9)
  table$error[3] <- "refused"
  s <- summary(table)
  row <- s[s$figure == "model1_carbon", ]
  # 2 and 4: mean 3, sd sqrt(2), se 1, t(0.975, 1) = 12.7062047361747.
  expect_identical(row$plots, 2L)
  expect_identical(c(row$mean, row$sd, row$se), c(3, sqrt(2), 1))
  expect_equal(c(row$ci95_low, row$ci95_high), 3 + c(-1, 1) * 12.7062047361747, tolerance = 1e-14)
  # Model 2 against model 1, plot by plot: no finite-population correction.
  table$model2_carbon <- c(1, 3, 7)
  for (s in list(summary(table), summary(table, stand_area = 8))) {
    row <- s[s$figure == "model2_minus_model1_carbon", ]
    expect_identical(c(row$plots, row$mean, row$sd, row$se), c(2, -1, 0, 0))
    row <- s[s$figure == "model2_over_model1_carbon", ]
    expect_identical(c(row$mean, row$sd), c(0.625, sqrt(0.03125)))
  }
  # Two plots of 1 ha out of 8: the se by sqrt(1 - 2/8), the interval with it.
  row <- summary(table, stand_area = 8)
  row <- row[row$figure == "model1_carbon", ]
  expect_identical(c(row$sd, row$se), c(sqrt(2), 1 * sqrt(0.75)))
  expect_equal(c(row$ci95_low, row$ci95_high), 3 + c(-1, 1) * 12.7062047361747 * sqrt(0.75), tolerance = 1e-14)
  # cv sqrt(0.02) / 1, a half-width of 10 %: 11 plots; out of 12 ha, 7.
  table$model1_carbon <- c(0.9, 1.1, 5)
  table$model2_carbon_sd <- c(1, 7, 100)
  for (c in list(list(stand_area = NULL, plots = 11), list(stand_area = 12, plots = 7))) {
    plan <- attr(summary(table, stand_area = c$stand_area, plan = 10), "plan")
    expect_equal(plan$cv[plan$figure == "model1_carbon"], sqrt(0.02) / 1, tolerance = 1e-15)
    expect_identical(plan$plots[plan$figure == "model1_carbon"], c$plots)
  }
  # Runs: the runs' sd pooled over the plots sqrt((1 + 49) / 2) = 5 against
  # model 2's se 1 (its values 1 and 3), over 2 plots: 5 / sqrt(runs * 2) <= 1 / 10
  # from (10 * 5 / 1)^2 / 2 = 1250 runs on.
  expect_identical(attr(summary(table, plan = 10), "plan")$runs[5], 1250)
  one <- summary(table[1, ])
  expect_true(all(is.na(one[c("sd", "se", "ci95_low", "ci95_high")])))
  expect_identical(one$mean[one$figure == "model2_minus_model1_carbon"], 1 - 0.9)
})

test_that("the stand is weighed against the plots estimated, not the rows", {
  s <- study(study_files(), seed = 1)  # six files, one refused: five plots of 1 ha
  expect_identical(sum(is.na(s$error)), 5L)
  expect_identical(attr(summary(s, stand_area = 5.5), "sampled_fraction"), 5 / 5.5)
  expect_identical(refusal(summary(s, stand_area = 4.5)),
                   "stand_area: площадь насаждения 4,5 га меньше общей площади участков (5 × 1 га = 5 га)")
})

test_that("a stand area or a half-width the summary cannot take is refused", {
  table <- study(study_dir(), seed = 1)
  expect_identical(refusal(summary(table, stand_area = 4)),
                   "stand_area: площадь насаждения 4 га меньше общей площади участков (5 × 1 га = 5 га)")
  for (bad in list(0, -1, NA, "10", c(1, 2), Inf))
    for (argument in c("stand_area", "plan"))
      expect_match(refusal(do.call(summary, setNames(list(table, bad), c("object", argument)))),
                   paste0("^", argument, ": "))
})

test_that("a folder stands for its data files; a results file among them is passed by", {
  dir <- dirname(fixture("Л,24.5,18,6.3\nХ,20.4,6,9.5\n", "b.txt"))
  file.copy(file.path(study_dir(), "plot001.txt"), file.path(dir, "a.txt"))
  estimate_file <- file.path(dir, "Carbon_a.txt")
  writeLines("Carbon_(t/ha) Volume_(m3/ha) Surface_(m2/ha) Pieces_(1/ha)", estimate_file)
  expect_message(s <- study(dir, seed = 2), "Carbon_a.txt")
  expect_identical(basename(s$file), c("a.txt", "b.txt"))
  # Each file its own seed, from its place among the three: the results file
  # (the first) counts, so neither keeps the seed given.
  expect_false(any(s$seed == 2))
  expect_false(s$seed[1] == s$seed[2])
  expect_identical(s$model2_carbon[2], estimate(file.path(dir, "b.txt"), seed = s$seed[2])$model2[["carbon"]])
})

test_that("the transect-length column of a table without a plot column is its plot's length", {
  table <- fixture("Порода;D1;D2;Длина;Длина трансекты\nЕ;21,5;16;2,5;50\nЛ;30;22;4,1;50\n", "t.txt")
  plain <- fixture("Е,21.5,16,2.5\nЛ,30,22,4.1\n")
  e <- estimate(table, runs = 2, seed = 5, keep_plot = FALSE)
  p <- estimate(plain, runs = 2, length = 50, seed = 5, keep_plot = FALSE)
  expect_identical(e$model1, p$model1)
  expect_identical(e$model2, p$model2)
  expect_identical(e$parameters$length, 50L)
  expect_identical(study(table, runs = 2, seed = 5)$length, 50)
  expect_identical(read_debris(table)$transect_length, c(50L, 50L))
  two <- fixture("Порода;D1;D2;Длина;Длина трансекты\nЕ;21,5;16;2,5;50\nЛ;30;22;4,1;70\n", "two.txt")
  expect_match(refusal(estimate(two, keep_plot = FALSE)),
               "строка 3: длина трансекты \"70\", а в строке 2 — \"50\": в файле одного участка длина трансекты одна",
               fixed = TRUE)
})

test_that("a note with a line end or doubled quotes is the notes of its row", {
  notes <- fixture(paste0("Участок;Порода;D1;D2;Длина;Примечание\r\n1;Е;20;15;3;\"сухой\r\nс грибами\"\r\n",
                          "1;Л;30;22;4,1;\"гриб \"\"трутовик\"\"\"\r\n2;Е;12;8;1;\r\n"), "notes.txt")
  bare <- fixture("Участок;Порода;D1;D2;Длина;Примечание\n1;Е;20;15;3;\n1;Л;30;22;4,1;\n2;Е;12;8;1;\n", "notes.txt")
  a <- study(notes, runs = 2, seed = 5)
  b <- study(bare, runs = 2, seed = 5)
  a$file <- b$file <- NULL
  expect_identical(a, b)
  records <- read_debris(notes)
  expect_identical(records$plot, c("1", "1", "2"))
  expect_identical(attr(records, "line"), c(2, 4, 5))
})

test_that("a plot that fails leaves the others; one number written two ways is warned", {
  table <- fixture(paste0("Участок;Порода;D1;D2;Длина;Длина трансекты\nA;Е;21,5;16;2,5;100\nA;Л;30;22;4,1;100,0\n",
                          "B;Е;21;16;2;60\nB;Е;12;8;1;50\n;Е;1;1;1;\n01;Е;30;22;4;\n1;Е;30;22;4;\n"), "t.txt")
  s <- study(table, runs = 2, seed = 5)
  expect_identical(s$plot, c("A", "B", "", "01", "1"))
  expect_identical(s$records[c(1, 4, 5)], c(2L, 1L, 1L))
  expect_identical(s$error[2], paste0("участок B: Файл данных ", table, ", строка 5: длина трансекты участка \"B\" ",
                                      "\"50\", а в строке 4 — \"60\": у участка одна длина трансекты"))
  expect_identical(s$error[3], paste0("Файл данных ", table, ", строка 6: не указан участок (столбец «Участок»)"))
  expect_match(s$warning[5], "участки \"01\" (строка 7) и \"1\" (строка 8) — одно число, записанное по-разному",
               fixed = TRUE)
  expect_true(is.na(s$warning[4]))
})

# A field table of six plots: two of 50 m, three of 100 m and one of 100 m
# that crossed nothing, in strata A and B; the same plots all of 100 m.
design_table <- function(unequal) {
  rows <- c("Участок;Порода;D1;D2;Длина;Длина трансекты;Страт")
  lengths <- if (unequal) c(50, 50, 100, 100, 100, 100) else rep(100, 6)
  strata <- c("A", "A", "A", "B", "B", "B")
  for (plot in 1:5)
    for (r in 1:(2 + plot))
      rows <- c(rows, sprintf("%d;%s;%d;%d;%d;%d;%s", plot, if (r %% 2) "Е" else "Л", 10 + 3 * r + plot,
                              6 + r, 2 + (r + plot) %% 5, lengths[plot], strata[plot]))
  rows <- c(rows, sprintf("6;;;;;%d;%s", lengths[6], strata[6]))
  fixture(paste0(paste(rows, collapse = "\n"), "\n"), "field.txt")
}

test_that("summary() is deadwood-cli's --summary on every design, bit for bit", {
  strata <- fixture("Страт;Площадь\nA;12\nB;20,5\n", "strata.csv")
  designs <- list(
    list(unequal = FALSE, args = list(), design = "srs"),
    list(unequal = FALSE, args = list(stand_area = 9), design = "srs-finite"),
    list(unequal = TRUE, args = list(), design = "ratio"),
    list(unequal = TRUE, args = list(stand_area = 9, plan = 20), design = "ratio-finite"),
    list(unequal = FALSE, args = list(strata = strata), design = "stratified"),
    list(unequal = FALSE, args = list(strata = data.frame(stratum = c("A", "B"), area = c(12, 20.5))),
         design = "stratified"),
    list(unequal = TRUE, args = list(strata = strata, plan = 20), design = "stratified-ratio"))
  for (d in designs) {
    path <- design_table(d$unequal)
    options <- c(if (!is.null(d$args$stand_area)) c("--stand-area", d$args$stand_area),
                 if (!is.null(d$args$plan)) c("--plan", d$args$plan),
                 if (!is.null(d$args$strata)) c("--strata", shQuote(strata)))
    lines <- cli_json(c("--seed", "5", "-n", "4", "--summary", options, shQuote(path)))
    json <- lines[[length(lines)]]$summary
    s <- suppressMessages(do.call(summary, c(list(study(path, runs = 4, seed = 5)), d$args)))
    label <- d$design
    expect_identical(attr(s, "design"), d$design, label = label)
    expect_identical(json$design, d$design, label = label)
    expect_identical(attr(s, "files"), 1L, label = label)
    for (i in seq_len(8)) {
      f <- json[[sub("_.*", "", s$figure[i])]][[sub(".*_", "", s$figure[i])]]
      what <- paste(label, s$figure[i])
      expect_identical(s$mean[i], json_number(f$mean), label = paste(what, "mean"))
      expect_identical(s$sd[i], json_number(f$sd), label = paste(what, "sd"))
      expect_identical(s$se[i], json_number(f$se), label = paste(what, "se"))
      expect_identical(s$ci95_low[i], json_number(f$ci95[[1]]), label = paste(what, "ci95 low"))
      expect_identical(s$ci95_high[i], json_number(f$ci95[[2]]), label = paste(what, "ci95 high"))
      if (startsWith(d$design, "stratified"))
        expect_identical(attr(s, "df")[i], json_number(f$df), label = paste(what, "df"))
      # The log-normal interval where the symmetric one reaches below zero, and only there.
      expect_identical(s$ci_form[i], if (is.null(f$ci_form)) "symmetric" else f$ci_form, label = paste(what, "form"))
      expect_identical(c(s$ci_positive_low[i], s$ci_positive_high[i]),
                       if (is.null(f$ci_positive)) c(NA_real_, NA_real_) else vapply(f$ci_positive, json_number, 0),
                       label = paste(what, "positive"))
      if (!is.null(d$args$plan) && startsWith(d$design, "stratified")) {
        p <- json$plan[[sub("_.*", "", s$figure[i])]][[sub(".*_", "", s$figure[i])]]
        expect_identical(s$plan_proportional[i], json_number(p$proportional$plots), label = paste(what, "proportional"))
        expect_identical(s$plan_neyman[i], json_number(p$neyman$plots), label = paste(what, "neyman"))
        expect_identical(attr(s, "strata")[[2]]$figures$plan_neyman[i], json_number(p$neyman$strata[[2]]$plots),
                         label = paste(what, "B's neyman"))
      }
    }
    expect_identical(attr(s, "stand_area"), json_number(json$stand_area), label = label)
    expect_identical(attr(s, "sampled_fraction"), json_number(json$sampled_fraction), label = label)
    if (startsWith(d$design, "stratified")) {
      expect_identical(vapply(attr(s, "strata"), `[[`, "", "stratum"), c("A", "B"))
      expect_identical(vapply(attr(s, "strata"), `[[`, 0, "plots"), c(3, 3))
    }
  }
})

test_that("summary(level) is deadwood-cli's --summary-csv with --level, every column, the strata's too", {
  strata <- fixture("Страт;Площадь\nA;12\nB;20,5\n", "strata.csv")
  designs <- list(
    list(unequal = FALSE, args = list(level = 90), options = c("--level", "90")),
    list(unequal = TRUE, args = list(stand_area = 9, level = 90), options = c("--stand-area", "9", "--level", "90")),
    list(unequal = FALSE, args = list(strata = strata, level = 90), options = c("--strata", shQuote(strata), "--level", "90")),
    list(unequal = FALSE, args = list(strata = strata), options = c("--strata", shQuote(strata))))
  for (d in designs) {
    path <- design_table(d$unequal)
    csv <- tempfile(fileext = ".csv")
    system2(cli(), c("--seed", "5", "-n", "4", "--summary-csv", shQuote(csv), d$options, shQuote(path)),
            stdout = FALSE, stderr = FALSE)
    expected <- read_table(csv)
    s <- suppressMessages(do.call(summary, c(list(study(path, runs = 4, seed = 5)), d$args)))
    label <- paste(d$options, collapse = " ")
    expect_identical(names(s), names(expected), label = label)
    # The strata's rows (model1_carbon@A) are the attribute's.
    frames <- c(list(s), lapply(attr(s, "strata"), `[[`, "figures"))
    got <- do.call(rbind, lapply(frames, function(f) { class(f) <- "data.frame"; f }))
    stand <- !grepl("@", expected$figure)
    expected <- rbind(expected[stand & !grepl("^model2_(minus|over)", expected$figure), ],
                      expected[stand & grepl("^model2_(minus|over)", expected$figure), ], expected[!stand, ])
    got <- rbind(got[seq_len(nrow(s)), ], got[-seq_len(nrow(s)), ])
    expect_identical(nrow(got), nrow(expected), label = label)
    for (column in setdiff(names(expected), "figure")) {
      if (is.character(expected[[column]]))
        expect_identical(got[[column]], expected[[column]], label = paste(label, column))
      else
        expect_identical(as.double(got[[column]]), as.double(expected[[column]]), label = paste(label, column))
    }
  }
  expect_output(print(summary(study(design_table(FALSE), runs = 4, seed = 5), strata = strata, level = 90)),
                "relative_half_width", fixed = TRUE)
})

test_that("a level other than 90 or 95 is refused, naming it", {
  s <- study(study_dir(), seed = 1)
  for (bad in list(80, 0.9, 90.5, c(90, 95), NA))
    expect_identical(refusal(summary(s, level = bad)),
                     paste0("level: \"", if (is.numeric(bad) && length(bad) == 1) as.character(bad)
                                         else paste(deparse(bad), collapse = " "),
                            "\" — не уровень доверия сводки: 90 или 95 (%)"), label = deparse(bad))
})

test_that("summary() refuses an argument it does not know", {
  s <- study(study_dir(), seed = 1)
  expect_identical(refusal(summary(s, standarea = 20)), "summary(): неизвестный аргумент standarea")
  expect_identical(refusal(summary(s, strata = 3)),
                   "strata: нужен путь к таблице стратов или таблица stratum, area")
})

test_that("a summary prints after its rows are subset", {
  m <- summary(study(study_dir(), seed = 1))
  expect_output(print(subset(m, plots > 0)), "model1_carbon")
  expect_output(print(m[1:2, c("figure", "mean", "ci95_low")]), "model1_pieces")
  # With totals, of which the subset keeps some columns only.
  totals <- summary(study(study_dir(), seed = 1), stand_area = 20)
  expect_output(print(totals[1:2, c("figure", "mean", "total")]), "model1_pieces")
  expect_output(print(totals), "(т С, м3, м2, фрагментов)", fixed = TRUE)
})

test_that("study() on every core is study() on one, plot for plot", {
  files <- study_files()
  one <- suppressWarnings(study(files, runs = 3, seed = 8, jobs = 1))
  all <- suppressWarnings(study(files, runs = 3, seed = 8))
  two <- suppressWarnings(study(files, runs = 3, seed = 8, jobs = 2))
  expect_identical(all, one)
  expect_identical(two, one)
  expect_identical(refusal(study(files, jobs = 0)),
                   "jobs: нужно NULL (по числу ядер) или целое число потоков от 1 до 1024")
})
