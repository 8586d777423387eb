test_that("point sets and systems convert to and from gmp's bigq and bigz matrices", {
  p <- poi(rbind(c("1/3", 2), c(-1, "5/7")), cone = c(0, 1))
  q <- as_bigq(p)
  expect_s3_class(q, "bigq")
  expect_identical(dim(q), c(2L, 2L))
  expect_identical(poi(q), poi(p$conv))
  expect_identical(as.vector(as.character(as_bigq(p, "cone"))), c("0", "1"))
  s <- ieq(rbind(c("-3/4", 1, 2)), equations = c(1, 1, 0))
  expect_identical(ieq(as_bigq(s), equations = as_bigq(s, "equations")), s)
  # integral rows as bigz; large values stay exact both ways
  big <- gmp::as.bigz("123456789012345678901")
  f <- ieq(rbind(c(1, 0, 1), c(0, 1, 1)) * big)
  expect_identical(f$inequalities[1, 3], "123456789012345678901")
  z <- as_bigz(f)
  expect_s3_class(z, "bigz")
  expect_identical(dim(z), c(2L, 3L))
  expect_identical(as.vector(as.character(z)), as.vector(f$inequalities))
  expect_identical(poi(gmp::as.bigq(big, 7))$conv, matrix("123456789012345678901/7"))
  expect_error(as_bigz(p), "`x` holds fractions, which bigz cannot: use as_bigq()", fixed = TRUE)
  expect_error(as_bigq(p, "lines"), "`which` must be \"conv\" or \"cone\"", fixed = TRUE)
  # empty parts
  expect_length(as_bigq(poi(cone = 1:2)), 0L)
})

test_that("loading gmp after rTuvex masks none of the conversions", {
  script <- tempfile(fileext = ".R")
  on.exit(unlink(script))
  writeLines(c("suppressPackageStartupMessages({library(rTuvex); library(gmp)})",
               "p <- poi(rbind(c(0, 0), c(1, 0), c(0, 1)))",
               "f <- facets(p)",
               "stopifnot(identical(as.vector(as.character(as_bigz(f))), c('-1', '0', '1', '0', '-1', '1', '0', '0', '1')))",
               "stopifnot(identical(poi(as.bigq(as_bigq(p)) / 2), poi(rbind(c(0, 0), c('1/2', 0), c(0, '1/2')))))",
               "stopifnot(identical(as.bigq(3L, 4L), gmp::as.bigq(3L, 4L)))",
               "cat('ok\\n')"), script)
  out <- suppressWarnings(system2(file.path(R.home("bin"), "Rscript"), shQuote(script), stdout = TRUE, stderr = TRUE))
  expect_identical(out[length(out)], "ok")
})
