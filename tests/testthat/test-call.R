test_that("calls leave no file in the working directory and keep their log", {
  local_workdir()
  p <- read_poi(write_poi(poi(rbind(c(0, 0), c(1, 1))), "p.poi"))
  expect_identical(dir(), "p.poi")
  log <- tuvex_log()
  expect_match(log, "log for -nothing -R .*p.poi", fixed = FALSE)
  expect_match(log, "number of conv-points  :    2", fixed = TRUE)
  # a failed call keeps the log with the message; no temporary directory is left
  before <- dir(tempdir())
  expect_error(ieq("x1 <= 1 <= 2"))
  expect_match(tuvex_log(), "lines.ieq, line 3 : invalid format\n$")
  expect_identical(dir(tempdir()), before)
  expect_identical(dir(), "p.poi")
})

test_that("errors of the library carry the user's call", {
  local_workdir()
  write_input("bad.ieq", "DIM = 1", "INEQUALITIES_SECTION", "x2 <= 1", "END")
  err <- tryCatch(read_ieq("bad.ieq"), error = identity)
  expect_identical(conditionMessage(err),
                   paste0(normalizePath("bad.ieq"), ", line 3 : only variable names x1,...,xdim allowed"))
  expect_identical(deparse(conditionCall(err)), "read_ieq(\"bad.ieq\")")
  expect_identical(class(err), c("tuvex_input_error", "tuvex_error", "error", "condition"))
  # bad values found before the library is called are input errors too
  err <- tryCatch(facets(rbind(c(1, NA))), error = identity)
  expect_identical(class(err), c("tuvex_input_error", "tuvex_error", "error", "condition"))
  expect_identical(deparse(conditionCall(err)), "facets(rbind(c(1, NA)))")
})
