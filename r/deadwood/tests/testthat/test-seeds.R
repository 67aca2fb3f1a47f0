# Seeds from R's generator: set.seed() reproduces a call, consecutive calls
# differ, and the seed printed reproduces a plot alone.

test_that("seed = NULL draws from R's generator", {
  file <- example_file()
  set.seed(42)
  first <- estimate(file, runs = 3)
  second <- estimate(file, runs = 3)
  set.seed(42)
  again <- estimate(file, runs = 3)
  expect_identical(again$seed, first$seed)
  expect_identical(again$model2, first$model2)
  expect_false(identical(second$seed, first$seed))
  expect_identical(estimate(file, runs = 3, seed = first$seed)$model2, first$model2)
  set.seed(42)
  s <- study(study_dir(), runs = 2)
  set.seed(42)
  expect_identical(study(study_dir(), runs = 2), s)
  expect_identical(s$seed[1], first$seed)
  expect_identical(estimate(list.files(study_dir(), full.names = TRUE)[2], runs = 2, seed = s$seed[2])$model2[["carbon"]],
                   s$model2_carbon[2])
})

test_that("seed_of() gives the seeds of a study's places", {
  s <- study(study_dir(), seed = 4000000000)
  expect_identical(seed_of(4000000000, seq_len(nrow(s)) - 1), s$seed)
  expect_identical(seed_of(7, 0), 7)
  for (bad in list(-1, 1.5, NA, "1"))
    expect_identical(refusal(seed_of(1, bad)), "place: нужны целые числа от 0 (место участка в вызове)")
  expect_identical(refusal(seed_of(NULL, 1)), "seed: нужно целое число от 0 до 4294967295 или NULL")
})
