# A coefficient below zero is refused once for the call, as deadwood-cli
# refuses it, not in a row of every plot.

test_that("a negative coefficient is refused once, named by its argument", {
  cases <- list(
    list(args = list(conifer = -0.5),
         message = "conifer: \"-0.5\" меньше нуля, коэффициент не бывает отрицательным"),
    list(args = list(deciduous = "-1"),
         message = "deciduous: \"-1\" меньше нуля, коэффициент не бывает отрицательным"))
  for (c in cases) {
    expect_identical(refusal(do.call(estimate, c(list(example_file()), c$args))), c$message)
    expect_identical(refusal(do.call(study, c(list(study_dir()), c$args))), c$message)
  }
})
