# Folders and files as a user has them.

# A folder holding the given files, each a copy of the example plot.
plot_folder <- function(names) {
  dir <- tempfile("folder")
  dir.create(dir)
  for (n in names) file.copy(example_file(), file.path(dir, enc2native(n)))
  dir
}

test_that("a folder's .txt and .csv files are read, in any case, in the order of their names' bytes", {
  dir <- plot_folder(c("b.TXT", "a.txt", "c.csv", "notes.doc"))
  s <- study(dir, seed = 1)
  expect_identical(basename(s$file), c("a.txt", "b.TXT", "c.csv"))
})

test_that("a folder of no data file is an error naming it and what is read", {
  dir <- plot_folder("notes.doc")
  expect_identical(refusal(study(dir)),
                   paste0("study(): в папке ", dir,
                          " нет файлов данных (читаются файлы .txt и .csv, в любом регистре букв)"))
})

test_that("a folder of Cyrillic file names is read in every locale", {
  dir <- plot_folder(c("\u0443\u0447\u0430\u0441\u0442\u043e\u043a1.txt", "b.txt"))
  script <- tempfile(fileext = ".R")
  writeLines(c(sprintf("library(deadwood, lib.loc = '%s')", dirname(find.package("deadwood"))),
               sprintf("s <- study('%s', seed = 1)", dir),
               "writeLines(as.character(is.na(s$error)))",
               "writeLines(sub('.*/', '', s$file, useBytes = TRUE), useBytes = TRUE)"), script)
  rscript <- file.path(R.home("bin"), "Rscript")
  libs <- paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))
  locales <- system("locale -a", intern = TRUE, ignore.stderr = TRUE)
  for (locale in c("C.UTF-8", "C", "ru_RU.UTF-8")) {
    if (!tolower(sub("UTF-8", "utf8", locale, fixed = TRUE)) %in% tolower(c(locales, "C")))
      next  # reported by the skip below
    out <- suppressWarnings(system2(rscript, c("--vanilla", script), stdout = TRUE, stderr = TRUE,
                                    env = c(paste0("LC_ALL=", locale), libs)))
    expect_identical(out, c("TRUE", "TRUE", "b.txt", "\u0443\u0447\u0430\u0441\u0442\u043e\u043a1.txt"), label = locale)
  }
  if (!any(tolower(locales) %in% c("ru_ru.utf8", "ru_ru.utf-8")))
    skip("the ru_RU.UTF-8 locale is not installed (locale-gen ru_RU.UTF-8): read in C and C.UTF-8 only")
})

test_that("missing files and failed plots are listed in one warning after the study", {
  bad <- fixture("Л,24.5,18,6.3\nЛ,24.5,18\n", "bad.txt")
  missing <- file.path(tempdir(), "no-such-plot.txt")
  s <- suppressWarnings(study(c(example_file(), missing, bad), seed = 1))
  w <- NULL
  withCallingHandlers(study(c(example_file(), missing, bad), seed = 1),
                      warning = function(c) {
                        w <<- c(w, conditionMessage(c))
                        invokeRestart("muffleWarning")
                      })
  expect_identical(w, paste0("study(): не посчитаны 2 из 3:\n", missing, ": ", s$error[2], "\n", bad, ": ", s$error[3]))
})
