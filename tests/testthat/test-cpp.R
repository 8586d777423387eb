test_that("C++ unit tests pass", {
  expect_true(.Call("run_testthat_tests", FALSE, PACKAGE = "rTuvex"))
})
