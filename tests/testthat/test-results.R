# Result lists built by hand in the layouts in which the package's door hands
# them over (element 1 the kind code): each rational matrix one character
# matrix of canonical texts, NULL in the place after it.

test_that("an ieq list becomes a tuvex_ieq, with NULL and empty parts", {
  chr <- function(...) matrix(c(...), nrow = 1)
  l <- list(0L, chr("1/2", "0"), NULL, matrix(character(), 0, 3), NULL,
            rbind(c("-1", "0", "0"), c("3", "5", "7/2")), NULL, NULL)
  x <- rTuvex:::ieq_from_list(l, 2L)
  expect_identical(x$valid, c("1/2", "0"))
  expect_identical(x$equations, matrix(character(), 0, 3))
  expect_identical(x$inequalities, matrix(c("-1", "3", "0", "5", "0", "7/2"), 2))
  expect_null(x$incidence)
  # the origin as valid point is NULL; a part left out has no rows
  l[[2]] <- chr("0", "0")
  l[4] <- list(NULL)
  l[[6]] <- chr("-9999999999", "1", "0")
  l[[8]] <- matrix(TRUE, 1, 4)
  x <- rTuvex:::ieq_from_list(l, 2L)
  expect_null(x$valid)
  expect_identical(x$equations, matrix(character(), 0, 3))
  expect_identical(x$inequalities, chr("-9999999999", "1", "0"))
  expect_identical(x$incidence, matrix(TRUE, 1, 4))
  expect_identical(format(x)[3], "-9999999999 x1 + x2 <= 0")
})

test_that("a poi list becomes a tuvex_poi; NULL parts have no rows", {
  x <- rTuvex:::poi_from_list(list(1L, NULL, NULL, matrix(c("1/2", "3"), 1), NULL, NULL), 2L)
  expect_identical(x$conv, matrix(c("1/2", "3"), 1))
  expect_identical(x$cone, matrix(character(), 0, 2))
  x <- rTuvex:::poi_from_list(list(1L, matrix(c("4294967296", "0"), 1), NULL, NULL, NULL, NULL), 2L)
  expect_identical(x$cone, matrix(c("4294967296", "0"), 1))
  expect_identical(nrow(x$conv), 0L)
})
