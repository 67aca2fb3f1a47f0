library(testthat)
library(deadwood)

test_check("deadwood")
