# Canonical form: one way to write the same rows.

test_that("canonical rows are primitive integer rows, without repeats, sorted", {
  s <- ieq(rbind(c("1/2", "1/3", 1), c(3, 2, 6), c(0, -2, 0), c(-4, 0, 2)))
  expect_identical(canonical(s)$inequalities, rbind(c("-2", "0", "1"), c("0", "-1", "0"), c("3", "2", "6")))
  p <- poi(rbind(c("1/2", 0), c(1, 1), c("1/2", 0)), cone = rbind(c(0, "2/3"), c(0, 4), c(-2, 0)))
  expect_identical(canonical(p), poi(rbind(c("1/2", 0), c(1, 1)), cone = rbind(c(-1, 0), c(0, 1))))
  # values beyond doubles stay exact
  big <- "123456789012345678901234567890"
  expect_identical(canonical(ieq(rbind(c(big, 0, big))))$inequalities, matrix(c("1", "0", "1"), 1))
})

test_that("equations are brought to reduced echelon form and the inequalities reduced by them", {
  # the same segment from (0, 1) to (1, 0), written twice
  a <- ieq(rbind(c(-1, 0, 0), c(1, 0, 1)), equations = c(1, 1, 1))
  b <- ieq(rbind(c(0, 1, 1), c(0, -2, 0), c(-1, -1, -1)), equations = rbind(c(2, 2, 2), c(-3, -3, -3)))
  b <- ieq(b$inequalities[1:2, ], equations = b$equations)
  expect_identical(canonical(a), canonical(b))
  expect_true(a == b)
  expect_true(all.equal(a, b))
  # an equation left as 0 == 1 (no solution) is kept, one left as 0 == 0 dropped
  expect_identical(canonical(ieq(equations = rbind(c(1, 1), c(2, 3))))$equations, rbind(c("0", "1"), c("1", "1")))
  expect_identical(canonical(ieq(equations = rbind(c(1, 1), c(2, 2))))$equations, rbind(c("1", "1")))
})

test_that("all.equal and == compare rows whatever their order and scaling", {
  sq <- poi(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1)))
  f <- facets(sq)
  cases <- list(
    list(f, f[4:1], TRUE),
    list(f, ieq(rbind(c(-2, 0, 0), c(0, -3, 0), c(1, 0, 1), c(0, "1/2", "1/2"))), TRUE),
    list(f, f[1:3], "1 inequalit(y/ies) of target not in current"),
    list(sq, sq[c(4, 1, 3, 2, 2)], TRUE),
    list(sq, poi(rbind(c(0, 0), c(1, 0), c(0, 1))), "1 conv-point(s) of target not in current"),
    list(sq, poi(1:3), "target has 2 columns, current 3"),
    list(sq, f, "current is not a point set")
  )
  for (case in cases) {
    expect_identical(all.equal(case[[1]], case[[2]]), case[[3]])
    expect_identical(case[[1]] == case[[2]], isTRUE(case[[3]]))
    expect_identical(case[[1]] != case[[2]], !isTRUE(case[[3]]))
  }
  # vertices and facets are irredundant, so equal polyhedra compare equal
  expect_true(vertices(f) == sq)
  expect_true(facets(vertices(f)) == f)
  expect_error(f < f, "`<` is not defined for point sets and systems", fixed = TRUE)
})
