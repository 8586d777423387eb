triangle <- ieq(c("x1 >= 0", "x2 >= 0", "x1 + x2 <= 1"))
square <- poi(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1)))

test_that("valid_points keeps the points that satisfy the system", {
  kept <- valid_points(triangle, rbind(c(0, 0), c("1/2", "1/2"), c(1, 1), c(2, -1)))
  expect_s3_class(kept, "tuvex_poi")
  expect_identical(row_set(kept$conv), row_set(rbind(c(0, 0), c("1/2", "1/2"))))
  # a direction r passes a.x <= b when a.r <= 0, whatever b
  d <- valid_points(ieq(c("x1 <= 5", "x2 >= 0")), poi(conv = c(9, 0), cone = rbind(c(-1, 1), c(1, 0))))
  expect_identical(d$cone, matrix(c("-1", "1"), 1))
  expect_identical(nrow(d$conv), 0L)
  # no point at all
  none <- valid_points(triangle, rbind(c(2, 2)))
  expect_identical(dim(none$conv), c(0L, 2L))
})

test_that("valid_inequalities keeps the rows every point satisfies, with incidence", {
  sys <- ieq(c("x1 >= 0", "x1 + x2 <= 1", "x2 <= 1", "x1 - x2 == 5"))
  kept <- valid_inequalities(sys, square, incidence = TRUE)
  expect_identical(kept$inequalities, sys$inequalities[c(1, 3), ])
  expect_identical(nrow(kept$equations), 0L)
  # points numbered as given: (0,0), (1,0), (0,1), (1,1)
  expect_identical(kept$incidence, rbind(c(TRUE, FALSE, TRUE, FALSE), c(FALSE, FALSE, TRUE, TRUE)))
  expect_null(valid_inequalities(sys, square)$incidence)
})

test_that("points_per_inequality lists the points violating and lying on each inequality", {
  per <- points_per_inequality(c("x1 + x2 <= 1", "x1 >= 0"), square)
  expect_s3_class(per, "tuvex_per_inequality")
  expect_identical(per$violated[[1]]$conv, matrix(c("1", "1"), 1))
  expect_identical(row_set(per$on[[1]]$conv), row_set(rbind(c(1, 0), c(0, 1))))
  expect_identical(nrow(per$violated[[2]]$conv), 0L)
  expect_identical(row_set(per$on[[2]]$conv), row_set(rbind(c(0, 0), c(0, 1))))
  expect_identical(format(per)[1:2], c("inequality 1: x1 + x2 <= 1", "  violated by:"))
  expect_output(print(per), "inequality 2: -x1     <= 0\n  violated by: none")
})

test_that("the validity tools report the library's errors and wrong arguments", {
  expect_error(valid_points(triangle, rbind(c(0, 0, 0))), "dimensions in input files are different",
               fixed = TRUE)
  expect_error(points_per_inequality(ieq(equations = c(1, 1, 1)), square), "only inequalities are allowed",
               fixed = TRUE)
  expect_error(valid_points(square, triangle), "`system` must be a system", fixed = TRUE)
  expect_error(valid_inequalities(triangle, triangle), "`points` must be a point set", fixed = TRUE)
  expect_error(valid_inequalities(triangle, square, incidence = "no"), "`incidence` must be TRUE or FALSE",
               fixed = TRUE)
})

test_that("contains tells for each point whether it satisfies the system, exactly", {
  set.seed(3)
  # a random system with an equation, and points on, near and off its faces
  a <- matrix(sample(-5:5, 24, TRUE), 8)
  b <- sample(1:9, 8, TRUE)
  e <- c(1, -1, 2)
  pts <- matrix(sample(-6:6, 3 * 300, TRUE), ncol = 3)
  pts[, 1] <- pts[, 2] - 2 * pts[, 3]  # on the plane x1 - x2 + 2 x3 == 0 for most rows
  pts[1:30, 1] <- pts[1:30, 1] + c(-1, 1)
  frac <- matrix(paste0(pts, "/", sample(1:3, length(pts), TRUE)), ncol = 3)
  sys <- ieq(cbind(a, b), equations = c(e, 0))
  for (p in list(pts, frac)) {
    # the reference: a.p <= b and e.p == 0 in gmp's rationals
    q <- gmp::as.bigq(p)
    ap <- lapply(seq_len(nrow(a)), function(i) q[, 1] * a[i, 1] + q[, 2] * a[i, 2] + q[, 3] * a[i, 3] <= b[i])
    ep <- q[, 1] * e[1] + q[, 2] * e[2] + q[, 3] * e[3] == 0
    expected <- as.vector(Reduce(`&`, ap) & ep)
    expect_identical(contains(sys, p), expected)
  }
  expect_true(any(expected) && !all(expected))
  # cone-points after conv-points; repeated points both answered
  expect_identical(contains(ieq(c("x1 <= 5", "x2 >= 0")),
                            poi(rbind(c(0, 0), c(6, 2), c(0, 0)), cone = rbind(c(-1, 1), c(1, 0)))),
                   c(TRUE, FALSE, TRUE, TRUE, FALSE))
  expect_identical(contains(triangle, poi(matrix(numeric(), 0, 2))), logical())
})

test_that("the validity tools compute in automatic precision, or in long numbers from the start", {
  sys <- ieq("50000 x1 + 0 x2 <= 1")
  pts <- rbind(c(50000, 0), c("1/50000", 0), c("1/50001", 7))
  for (long in c(FALSE, TRUE)) {
    expect_identical(contains(sys, pts, long = long), c(FALSE, TRUE, TRUE))
    expect_identical(valid_points(sys, pts, long = long), poi(pts[2:3, ]))
  }
})
