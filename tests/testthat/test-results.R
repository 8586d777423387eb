# Result lists built by hand in the library's layouts (element 1 the kind
# code), including the character matrices of values beyond 32 bits.

test_that("an ieq list becomes a tuvex_ieq, with NULL and empty parts", {
  int <- function(...) matrix(as.integer(c(...)), nrow = 1)
  l <- list(0L, int(1, 0), int(2, 1), matrix(integer(), 0, 3), matrix(integer(), 0, 3),
            rbind(c(-1L, 0L, 0L), c(3L, 5L, 7L)), rbind(c(1L, 1L, 1L), c(1L, 1L, 2L)), NULL)
  x <- rTuvex:::ieq_from_list(l, 2L)
  expect_identical(x$valid, c("1/2", "0"))
  expect_identical(x$equations, matrix(character(), 0, 3))
  expect_identical(x$inequalities, matrix(c("-1", "3", "0", "5", "0", "7/2"), 2))
  expect_null(x$incidence)
  # the origin as valid point is NULL; large values arrive as strings
  l[[2]] <- int(0, 0)
  l[[3]] <- int(1, 1)
  l[[6]] <- matrix(c("-9999999999", "1", "0"), 1)
  l[[7]] <- matrix(c("1", "1", "1"), 1)
  l[[8]] <- matrix(TRUE, 1, 4)
  x <- rTuvex:::ieq_from_list(l, 2L)
  expect_null(x$valid)
  expect_identical(x$inequalities, matrix(c("-9999999999", "1", "0"), 1))
  expect_identical(x$incidence, matrix(TRUE, 1, 4))
  expect_identical(format(x)[3], "-9999999999 x1 + x2 <= 0")
})

test_that("a poi list becomes a tuvex_poi; NULL parts have no rows", {
  x <- rTuvex:::poi_from_list(list(1L, NULL, NULL, matrix(c(1L, 3L), 1), matrix(c(2L, 1L), 1), NULL), 2L)
  expect_identical(x$conv, matrix(c("1/2", "3"), 1))
  expect_identical(x$cone, matrix(character(), 0, 2))
  x <- rTuvex:::poi_from_list(list(1L, matrix(c("4294967296", "0"), 1), matrix(c("1", "1"), 1),
                                   NULL, NULL, NULL), 2L)
  expect_identical(x$cone, matrix(c("4294967296", "0"), 1))
  expect_identical(nrow(x$conv), 0L)
})
