generators <- rbind(c(1, 1), c(0, 0), c(0, 1), c(1, 0))

test_that("query points are classified against the cone of each apex point", {
  r <- cone_reduction(generators, rbind(c(2, 3), c(2, "1/2"), c(1, 1), c(5, 1)), labels = c(1, 0, 0, 0))
  expect_s3_class(r, "tuvex_cones")
  # the cone is {y : y1 >= 1, y2 >= 1}; the apex itself belongs to it
  expect_identical(r$cone, c(1L, NA, 1L, 1L))
  expect_identical(r$apex, matrix(c("1", "1"), 1))
  expect_length(r$cones, 1L)
  expect_identical(row_set(r$cones[[1]]$inequalities), row_set(rbind(c(-1, 0, 0), c(0, -1, 0))))
  expect_match(format(r)[1], "1 cone; 3 of 4 query points inside")
})

test_that("several cones: the first in apex order holds a point; no apex, no cone", {
  g <- rbind(c(0, 0), c(1, 1), c(2, 2))
  r <- cone_reduction(g, rbind(c(3, 3), c("3/2", "3/2"), c(-1, 0)), labels = c(0, 7, 7))
  expect_identical(r$cone, c(1L, 1L, NA))
  expect_identical(nrow(r$apex), 2L)
  none <- cone_reduction(generators, rbind(c(1, 1)), labels = c(0, 0, 0, 0))
  expect_identical(none$cone, NA_integer_)
  expect_length(none$cones, 0L)
  expect_identical(cone_reduction(generators, matrix(0, 0, 2), c(1, 0, 0, 0))$cone, integer())
  expect_identical(tuvex_log(), "")
})

test_that("cone_reduction() names the argument that is wrong", {
  cases <- list(
    list(quote(cone_reduction(generators, rbind(c(1, 1, 1)), c(1, 0, 0, 0))),
         "`queries` has 3 columns but `generators` has 2"),
    list(quote(cone_reduction(generators, rbind(c(1, 1)), c(1, 0))),
         "`labels` has 2 values but `generators` has 4 rows"),
    list(quote(cone_reduction(generators, rbind(c(1, 1)), c("a", 0, 0, 0))), "`labels` must hold whole numbers"),
    list(quote(cone_reduction(generators, rbind(c(1, 0.1)), c(1, 0, 0, 0))), "queries, row 1, column 2 (\"3602879701896397/36028797018963968\"): not a rational"),
    list(quote(cone_reduction(matrix(0, 0, 2), rbind(c(1, 1)), integer())), "`generators` has no rows")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
})

# The .Call entry points themselves, against an independent reference.

call_cones <- function(generators, queries, labels) {
  .Call("rConeReduction", generators, queries, labels, PACKAGE = "rTuvex")
}

call_cones_int <- function(gnum, gden, qnum, qden, labels) {
  .Call("rConeReductionINT", gnum, gden, qnum, qden, labels, PACKAGE = "rTuvex")
}

# Inequality rows of cone c as a list of numerator and denominator matrices.
cone_rows <- function(res, c) list(num = res[[3]][[c]], den = res[[4]][[c]])

# Exact determinant of a small integer matrix (Laplace expansion; exact as
# long as the values stay below 2^53).
exact_det <- function(m) {
  n <- nrow(m)
  if (n == 1) return(m[1, 1])
  sum(vapply(seq_len(n), function(j) {
    if (m[1, j] == 0) return(0)
    (-1)^(1 + j) * m[1, j] * exact_det(m[-1, -j, drop = FALSE])
  }, numeric(1)))
}

# TRUE when z lies in the cone of the rows of rays (full-dimensional): by
# Caratheodory, z is a non-negative combination of d linearly independent
# rays, whose coefficients follow from Cramer's rule.
in_cone <- function(z, rays) {
  d <- length(z)
  for (s in utils::combn(nrow(rays), d, simplify = FALSE)) {
    b <- t(rays[s, , drop = FALSE])
    det_b <- exact_det(b)
    if (det_b == 0) next
    ok <- all(vapply(seq_len(d), function(i) {
      bi <- b
      bi[, i] <- z
      exact_det(bi) * sign(det_b) >= 0
    }, logical(1)))
    if (ok) return(TRUE)
  }
  FALSE
}

# Expected classification: for every query row, the first cone holding it, or 0.
reference <- function(generators, queries, labels) {
  apex <- generators[labels != 0, , drop = FALSE]
  base <- generators[labels == 0, , drop = FALSE]
  apply(queries, 1, function(y) {
    for (c in seq_len(nrow(apex))) {
      rays <- sweep(-base, 2, apex[c, ], "+")
      if (in_cone(y - apex[c, ], rays)) return(c)
    }
    0L
  })
}

# The classification of a result as one vector like reference()'s.
classification <- function(res, m) {
  out <- integer(m)
  out[setdiff(seq_len(m), res[[1]])] <- res[[2]]
  out
}

test_that("the two-dimensional example gives its quadrant and classifies against it", {
  g <- rbind(c(1, 1), c(0, 0), c(0, 1), c(1, 0))
  q <- rbind(c(2, 3), c(2, 0.5), c(1, 1), c(1.5, 1.5))
  res <- call_cones(g, q, c(1L, 0L, 0L, 0L))
  expect_length(res, 4)
  expect_identical(res[[1]], 2L)
  expect_identical(res[[2]], c(1L, 1L, 1L))
  expect_identical(cone_rows(res, 1)$num, rbind(c(-1L, 0L, 0L), c(0L, -1L, 0L)))
  expect_identical(cone_rows(res, 1)$den, matrix(1L, 2, 3))
})

test_that("every query point is reported in the first cone that holds it", {
  for (seed in 1:12) {
    set.seed(seed)
    d <- 2 + seed %% 3
    repeat {
      k <- sample(1:3, 1)
      b <- d + sample(0:3, 1)
      generators <- matrix(sample(-4:4, (k + b) * d, replace = TRUE), ncol = d)
      labels <- sample(c(rep(0L, b), sample(1:5, k, replace = TRUE)))
      apex <- generators[labels != 0, , drop = FALSE]
      base <- generators[labels == 0, , drop = FALSE]
      full <- all(vapply(seq_len(k), function(c) {
        qr(sweep(-base, 2, apex[c, ], "+"))$rank == d
      }, logical(1)))
      if (full) break
    }
    # queries: random points, and apex points moved along or against their rays
    # (on and off the boundary)
    along <- t(vapply(1:20, function(i) {
      c <- sample(k, 1)
      rays <- sweep(-base, 2, apex[c, ], "+")
      w <- sample(0:2, b, replace = TRUE) * (runif(b) < 0.5)
      apex[c, ] + sample(c(1, -1), 1) * colSums(w * rays)
    }, numeric(d)))
    queries <- rbind(matrix(sample(-8:8, 20 * d, replace = TRUE), ncol = d), along)
    want <- reference(generators, queries, labels)
    res <- call_cones(generators, queries, labels)
    expect_identical(classification(res, nrow(queries)), as.integer(want), label = paste("seed", seed))
    expect_length(res[[3]], k)
    expect_true(all(vapply(res[[3]], ncol, 1L) == d + 1))
  }
})

test_that("facets that fit 32 bits come back although the elimination needs long values", {
  # four-dimensional rays with coordinates up to 1500: the minors of the
  # elimination leave 32 bits, the facet normals do not
  set.seed(5)
  base <- matrix(sample(-1500:1500, 24, replace = TRUE), ncol = 4)
  g <- rbind(c(0, 0, 0, 0), base)
  labels <- c(1L, rep(0L, 6))
  q <- rbind(matrix(sample(-3000:3000, 80, replace = TRUE), ncol = 4),
             t(replicate(10, colSums(sample(0:1, 6, TRUE) * -base))))
  res <- call_cones(g, q, labels)
  expect_identical(classification(res, nrow(q)), as.integer(reference(g, q, labels)))
  expect_gt(max(abs(res[[3]][[1]])), 2^28)
  # normals beyond 32 bits are an error, not wrapped numbers
  g <- rbind(c(0, 0, 0), -c(2^20, 1, 0), -c(0, 2^20, 1), -c(1, 0, 2^20))
  expect_error(call_cones(g, rbind(c(1, 1, 1)), c(1L, 0L, 0L, 0L)),
               "the inequalities of cone 1 do not fit 32-bit integers", fixed = TRUE)
})

test_that("the edge cases of the classification hold", {
  # cone 1: apex (4, 4); cone 2: apex (2, 2); base points (0, 0), (1, 0), (0, 1)
  g <- rbind(c(0, 0), c(4, 4), c(1, 0), c(2, 2), c(0, 1))
  labels <- c(0L, 7L, 0L, -2L, 0L)
  q <- rbind(
    c(4, 4),                            # the apex of cone 1
    c(2, 2),                            # the apex of cone 2
    c(4, 4) + 2 * (c(4, 4) - c(1, 0)),  # beyond apex 1 seen from base point (1, 0)
    c(3, 2.5),                          # on the boundary of cone 2 only
    c(10, 10),                          # in both cones: the first is reported
    c(0, 0),                            # a base point, in neither cone
    c(3, 3.5)                           # inside cone 2 only
  )
  res <- call_cones(g, q, labels)
  expect_identical(res[[1]], 6L)
  expect_identical(res[[2]], c(1L, 2L, 1L, 2L, 1L, 2L))
})

test_that("the matrix types and the conversion give the same cones", {
  g <- rbind(c(1, 1), c(0, 0), c(0, 1), c(1, 0))
  q <- rbind(c(2, 3), c(2, 0.5), c(0.0004, 0), c(1.0005, 1))
  labels <- c(1L, 0L, 0L, 0L)
  res <- call_cones(g, q, labels)
  # 1.0005 becomes 1001/1000 (inside), 0.0004 becomes 0 (outside)
  expect_identical(res[[1]], c(2L, 3L))
  storage.mode(g) <- "integer"
  expect_identical(call_cones(g, q, labels), res)
  text_g <- matrix(c("1", "0", " 0/7", "2 / 2", "1abc", "0", "1", "-0/3"), 4)
  text_q <- matrix(c("2", "4/2", "0", "10/10", "3", "1/2", "0", "1"), 4)
  expect_identical(call_cones(text_g, text_q, labels), res)
  expect_identical(call_cones(g, text_q, as.numeric(labels)), res)
  # the same points as numerator and denominator matrices
  ones <- matrix(1, 4, 2)
  expect_identical(
    call_cones_int(g + 0, ones, rbind(c(2, 3), c(4, 1), c(0, 0), c(1001, 1)),
                       rbind(c(1, 1), c(2, 2), c(1, 1), c(1000, 1)), labels),
    res)
})

test_that("without apex points or query rows the lists are empty", {
  g <- rbind(c(0, 0), c(1, 0))
  q <- rbind(c(1, 1), c(0, 0))
  res <- call_cones(g, q, c(0L, 0L))
  expect_identical(res, list(1:2, integer(0), list(), list()))
  res <- call_cones(rbind(c(1, 1), c(0, 0)), matrix(0, 0, 2), c(1L, 0L))
  expect_identical(res[[1]], integer(0))
  expect_identical(res[[2]], integer(0))
  expect_length(res[[3]], 1)
  # without columns every query row is the apex of the first cone
  res <- call_cones(matrix(0, 2, 0), matrix(0, 3, 0), c(0L, 4L))
  expect_identical(res[1:2], list(integer(0), c(1L, 1L, 1L)))
  expect_identical(.Call("getMaxINT", PACKAGE = "rTuvex"), 2147483647L)
})

test_that("a cone that is not full-dimensional is described by its equations too", {
  # rays (1, 0, 0) and (0, 1, 0): the quadrant of the plane z3 = 0
  g <- rbind(c(1, 1, 1), c(0, 1, 1), c(1, 0, 1))
  q <- rbind(c(2, 2, 1), c(0, 2, 1), c(2, 2, 2), c(2, 2, 0), c(1, 1, 1))
  res <- call_cones(g, q, c(1L, 0L, 0L))
  expect_identical(res[[1]], 2:4)
  rows <- cone_rows(res, 1)$num
  expect_equal(ncol(rows), 4)
  # every row holds for the rays, and z3 = 0 is there in both directions
  expect_true(all(rows[, 1:3] %*% cbind(c(1, 0, 0), c(0, 1, 0)) <= 0))
  expect_true(any(rows[, 3] > 0) && any(rows[, 3] < 0))
  # a cone without base points is its apex alone
  res <- call_cones(rbind(c(1, 2)), rbind(c(1, 2), c(1, 3), c(0, 2)), 5L)
  expect_identical(res[[1]], 2:3)
  expect_identical(res[[2]], 1L)
})

test_that("more than 1000 base points are accepted", {
  angles <- seq(0.1, 1.4, length.out = 1001)
  base <- round(cbind(-100 * cos(angles), -100 * sin(angles)))
  g <- rbind(c(0, 0), base)
  res <- call_cones(g, rbind(c(50, 50), c(-1, 5)), c(1L, rep(0L, 1001)))
  expect_identical(res[[1]], 2L)
  expect_identical(res[[2]], 1L)
})

test_that("inputs the conversion cannot take are clear R errors", {
  g <- rbind(c(1, 1), c(0, 0), c(0, 1), c(1, 0))
  q <- rbind(c(2, 3))
  l <- c(1L, 0L, 0L, 0L)
  cases <- list(
    list(c(1, 2), q, l, "generators must be a matrix (it has no dim attribute)"),
    list(g, c(2, 3), l, "queries must be a matrix (it has no dim attribute)"),
    list(g, array(0, c(1, 2, 1)), l, "queries must be a matrix (its dim attribute has 3 extents)"),
    list(g, cbind(q, 1), l, "the query matrix must have as many columns as the generator matrix (2)"),
    list(g, q, l[1:3], "the labels must have at least 4 elements, one per generator row"),
    list(g, q, c("1", "0", "0", "0"), "the labels must be an integer or numeric vector"),
    list(g, q, c(1L, NA, 0L, 0L), "label 2 is missing"),
    list(matrix(TRUE, 4, 2), q, l, "generators must be a double, integer or character matrix"),
    list(matrix(c("1", "x", "0", "1", "1", "1", "0", "0"), 4), q, l,
         "generators, row 2, column 1 (\"x\"): not a rational p or p/q with 32-bit integers p and q > 0"),
    list(g, matrix(c("1/0", "1"), 1), l,
         "queries, row 1, column 1 (\"1/0\"): not a rational p or p/q with 32-bit integers p and q > 0"),
    list(g, matrix(c("1", "3/-2"), 1), l,
         "queries, row 1, column 2 (\"3/-2\"): not a rational p or p/q with 32-bit integers p and q > 0"),
    list(g, rbind(c(2147484, 0)), l,
         "queries, row 1, column 1: the value times 1000 does not fit a 32-bit integer"),
    list(g, rbind(c(2, NA)), l, "queries, row 1, column 2: missing value"),
    list(matrix(c(1L, 0L, 0L, 1L, 1L, 3000000L, 0L, 0L), 4), q, l,
         "generators, row 2, column 2: the value times 1000 does not fit a 32-bit integer")
  )
  for (case in cases) {
    expect_error(call_cones(case[[1]], case[[2]], case[[3]]), case[[4]], fixed = TRUE, label = case[[4]])
  }
  ones <- matrix(1, 4, 2)
  expect_error(call_cones_int(g, ones, q, rbind(c(1, 0)), l),
               "query denominators, row 1, column 2: the denominator must be positive", fixed = TRUE)
  expect_error(call_cones_int(g, ones, q, rbind(c(1, -3)), l),
               "query denominators, row 1, column 2: the denominator must be positive", fixed = TRUE)
  expect_error(call_cones_int(g, ones, rbind(c(3e9, 1)), rbind(c(1, 1)), l),
               "query denominators, row 1, column 1: numerator or denominator does not fit a 32-bit integer",
               fixed = TRUE)
  expect_error(call_cones_int(g, ones, q, ones, l),
               "query numerators must have the shape of its denominator matrix", fixed = TRUE)
  # a ray whose exact value has no 32-bit form
  big <- rbind(c("2147483647", "0"), c("-1", "0"), c("0", "1"))
  expect_error(call_cones(big, q, c(1L, 0L, 0L)),
               "apex point 1, base point 1: the ray from the base point to the apex point does not fit 32-bit rationals",
               fixed = TRUE)
})
