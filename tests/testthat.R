library(testthat)
library(rTuvex)

test_check("rTuvex")
