# Model 2's edge rule and its bootstrap interval: R's are deadwood-cli's, bit for bit.

long_pieces <- function() fixture("Е,30,20,9\nЛ,24,18,12\nЕ,18,10,6.5\nЛ,40,30,14\nЕ,22,12,3\nЕ,26,20,8\n", "long.txt")

test_that("estimate(edge, bootstrap) is deadwood-cli's --edge and --bootstrap", {
  path <- long_pieces()
  for (rule in c("torus", "buffer")) {
    lines <- cli_json(c("--seed", "9", "-n", "3", "-L", "25", "--edge", rule, "--bootstrap", "30", shQuote(path)))
    j <- lines[[1]]
    e <- estimate(path, length = 25, runs = 3, seed = 9, edge = rule, bootstrap = 30)
    expect_identical(e$parameters$edge, rule)
    expect_identical(e$parameters$bootstrap, 30L)
    for (q in c("carbon", "volume", "surface", "pieces")) {
      expect_identical(unname(e$model2[q]), json_number(j$model2[[q]]), label = paste(rule, q))
      expect_identical(unname(e$model2_se[q]), json_number(j$model2$se[[q]]), label = paste(rule, q, "se"))
      expect_identical(unname(e$model2_ci95[q, "low"]), json_number(j$model2$ci95[[q]][[1]]), label = paste(rule, q, "low"))
      expect_identical(unname(e$model2_ci95[q, "high"]), json_number(j$model2$ci95[[q]][[2]]), label = paste(rule, q, "high"))
    }
  }
  # Without replicates: none, and clip is the window's model 2.
  e <- estimate(path, length = 25, runs = 3, seed = 9)
  expect_true(all(is.na(e$model2_se)))
  expect_identical(e$parameters$edge, "clip")
})

test_that("study(edge, bootstrap) gives deadwood-cli's table, the interval columns included", {
  path <- long_pieces()
  out <- cli_csv(c("--seed", "4", "-n", "2", "-L", "25", "--edge", "torus", "--bootstrap", "20", shQuote(path)))
  s <- study(path, length = 25, runs = 2, seed = 4, edge = "torus", bootstrap = 20)
  expect_cli_table(s, out$table, "torus, 20 replicates")
  expect_identical(s$edge, "torus")
  expect_false(is.na(s$model2_carbon_se))
})

test_that("an edge rule or a number of replicates R cannot take is refused", {
  path <- long_pieces()
  expect_identical(refusal(estimate(path, edge = "square")),
                   "edge: \"square\" — нет такого правила: clip, torus или buffer")
  expect_identical(refusal(study(path, bootstrap = 1)),
                   "bootstrap: нужно 0 (без реплик) или целое число реплик от 2 до 100000")
  expect_identical(refusal(estimate(path, bootstrap = 2.5)),
                   "bootstrap: нужно 0 (без реплик) или целое число реплик от 2 до 100000")
})
