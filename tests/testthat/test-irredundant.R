# Exact linear programs: relative-interior points, and the irredundant form
# of systems and point sets.

# Sign of b - a.p for every row [a | b] of a system with integer rows at the
# point p (canonical strings), computed exactly on integers: p is scaled by
# the common denominator of its coordinates (small in these tests).
slack_signs <- function(rows, p) {
  parts <- strsplit(p, "/", fixed = TRUE)
  num <- as.numeric(vapply(parts, `[`, "", 1L))
  den <- as.numeric(vapply(parts, function(x) if (length(x) > 1L) x[2L] else "1", ""))
  gcd <- function(a, b) if (b == 0) a else gcd(b, a %% b)
  l <- Reduce(function(a, b) a * b / gcd(a, b), den, 1)
  scaled <- num * (l / den)
  m <- matrix(as.numeric(rows), nrow(rows), ncol(rows))
  n <- length(p)
  as.vector(sign(m[, n + 1L] * l - m[, seq_len(n), drop = FALSE] %*% scaled))
}

test_that("the interior point satisfies every inequality strictly but the implicit equalities", {
  cases <- list(
    list(x = c("x1 >= 1", "x1 <= 2", "x2 >= 3", "x2 <= 4"), implicit = logical(4)),
    list(x = c("3 x1 + 5 x2 <= 1", "x1 >= 0", "x2 >= 0"), implicit = logical(3)),
    list(x = c("x1 + x2 + x3 == 7", "x1 >= 2", "x2 >= 2", "x3 >= 2"), implicit = logical(3)),
    # implicit: x1 = x2 from a pair, and x1 = x3 = 0 forced by three rows together
    list(x = c("x1 <= x2", "x2 <= x1", "x3 >= 0", "x3 + x1 <= 0", "x1 >= 0", "x2 <= 4"),
         implicit = c(TRUE, TRUE, TRUE, TRUE, TRUE, FALSE)),
    # a single point
    list(x = c("x1 >= 5", "x1 <= 5"), implicit = c(TRUE, TRUE)),
    # unbounded with a line
    list(x = c("x1 - x2 >= 3", "x3 <= -2"), implicit = logical(2))
  )
  for (case in cases) {
    sys <- ieq(case$x)
    r <- rTuvex:::interior_point(sys)
    label <- paste(case$x, collapse = ", ")
    expect_true(r$feasible, label = label)
    expect_identical(r$implicit, case$implicit, label = label)
    expect_true(all(slack_signs(sys$equations, r$point) == 0), label = label)
    expect_identical(slack_signs(sys$inequalities, r$point), ifelse(case$implicit, 0, 1), label = label)
    # the implicit equalities hold at every vertex too
    v <- vertices(sys)
    for (i in seq_len(nrow(v$conv)))
      expect_true(all(slack_signs(sys$inequalities, v$conv[i, ])[case$implicit] == 0), label = label)
  }
  # the point has small denominators: the simplest rationals strictly inside
  expect_identical(rTuvex:::interior_point(ieq(c("3 x1 >= 1", "3 x1 <= 2", "7 x2 >= 100", "x2 <= 15")))$point,
                   c("1/2", "29/2"))
  expect_identical(rTuvex:::interior_point(ieq(c("10 x1 >= 3", "3 x1 <= 1", "x2 >= -7", "x2 <= -5/2")))$point,
                   c("4/13", "-3"))
  for (x in list(c("x1 >= 1", "x1 <= 0"), c("x1 + x2 == 1", "2 x1 + 2 x2 == 3"),
                 c("x1 >= 0", "x2 >= 0", "x1 + x2 <= -1")))
    expect_false(rTuvex:::interior_point(ieq(x))$feasible, label = paste(x, collapse = ", "))
})

test_that("irredundant() keeps the facets and an independent set of equations of a system", {
  square <- c("x1 >= 0", "x1 <= 1", "x2 >= 0", "x2 <= 1")
  cases <- list(
    # implied rows, a duplicate and a scaled duplicate are dropped
    list(x = c(square, "x1 + x2 <= 5", "x1 <= 1", "2 x1 <= 2", "x1 + x2 >= -1"),
         equations = character(), inequalities = square),
    # the dependent equation goes, the implicit equality x2 = x1 becomes one
    list(x = c("x1 + x2 + x3 == 1", "2 x1 + 2 x2 + 2 x3 == 2", "x1 <= x2", "x2 <= x1", "x1 >= 0",
               "x3 >= 0", "x3 >= -1"),
         equations = c("x1 + x2 + x3 == 1", "x1 - x2 == 0"), inequalities = c("-x1 <= 0", "-x3 <= 0")),
    # a cone: the apex rows stay, an implied ray bound goes
    list(x = c("x1 >= 0", "x2 >= 0", "x1 + x2 >= 0"), equations = character(),
         inequalities = c("-x1 <= 0", "-x2 <= 0"))
  )
  for (case in cases) {
    r <- irredundant(case$x)
    label <- paste(case$x, collapse = ", ")
    expect_s3_class(r, "tuvex_ieq")
    expect_identical(sort(format(ieq(format(r)))), sort(format(ieq(c(case$equations, case$inequalities)))),
                     label = label)
  }
  expect_message(r <- irredundant(c("x1 >= 1", "x1 <= 0", "x2 <= 3")), "^the system has no solution")
  expect_identical(r$inequalities, matrix(c("0", "0", "-1"), 1))
})

test_that("irredundant() of a system agrees with facets() of its vertices", {
  for (seed in 1:4) {
    d <- 2 + seed %% 3
    pts <- withr::with_seed(seed, matrix(sample(-4:4, 12 * d, TRUE), ncol = d))
    f <- facets(pts)
    # the facets again, hidden among implied rows: sums of pairs of facets
    rows <- f$inequalities
    pairs <- withr::with_seed(seed, matrix(sample(nrow(rows), 20, TRUE), ncol = 2))
    sums <- t(apply(pairs, 1L, function(k) as.numeric(rows[k[1], ]) + as.numeric(rows[k[2], ])))
    system <- ieq(rbind(matrix(as.numeric(rows), nrow(rows)), sums))
    r <- irredundant(system)
    # a doubled facet may stand for its facet
    keys <- function(m) sort(apply(matrix(as.numeric(m), nrow(m)), 1L, primitive_key))
    expect_identical(keys(r$inequalities), keys(f$inequalities), label = paste("seed", seed))
  }
})

test_that("irredundant() keeps the vertices and extreme rays of a point set", {
  cases <- list(
    # interior, edge and repeated points go
    list(conv = rbind(c(0, 0), c(2, 0), c(0, 2), c(2, 2), c(1, 1), c(1, 0), c(2, 2)), cone = NULL,
         kept_conv = rbind(c(0, 0), c(2, 0), c(0, 2), c(2, 2)), kept_cone = NULL),
    # a point on a ray from another point goes, and a ray that is a sum of two
    list(conv = rbind(c(0, 0), c(3, 0), c(0, 1)), cone = rbind(c(1, 0), c(0, 1), c(1, 1), c(2, 0)),
         kept_conv = rbind(c(0, 0)), kept_cone = rbind(c(1, 0), c(0, 1))),
    # a line (two opposite directions): the cone is not pointed
    list(conv = rbind(c(0, 0), c(5, 1)), cone = rbind(c(1, 0), c(-1, 0), c(0, 1), c(1, 1), c(0, 0)),
         kept_conv = rbind(c(0, 0)), kept_cone = rbind(c(1, 0), c(-1, 0), c(0, 1))),
    # directions that are positive multiples of one another: the first stays
    list(conv = rbind(c(1, 1)), cone = rbind(c(2, 1), c(4, 2), c(0, 1), c(1, 2)),
         kept_conv = rbind(c(1, 1)), kept_cone = rbind(c(2, 1), c(0, 1))),
    # rational points
    list(conv = rbind(c("1/2", "1/3"), c(0, 0), c(1, 0), c("1/2", "1/6")), cone = NULL,
         kept_conv = rbind(c("1/2", "1/3"), c(0, 0), c(1, 0)), kept_cone = NULL)
  )
  for (case in cases) {
    r <- irredundant(poi(case$conv, case$cone))
    expected <- poi(case$kept_conv, case$kept_cone)
    expect_identical(r$conv, expected$conv)
    expect_identical(r$cone, expected$cone)
  }
  # against vertices() of the facets of random point sets, with and
  # without rays (directions compared as primitive integer rows)
  for (seed in 1:3) {
    pts <- withr::with_seed(seed, matrix(sample(-3:3, 30, TRUE), ncol = 3))
    rays <- withr::with_seed(seed, cbind(matrix(sample(0:3, 16, TRUE), ncol = 2), sample(1:3, 8, TRUE)))
    for (p in list(poi(pts), poi(pts, rays))) {
      r <- irredundant(p)
      v <- vertices(facets(p, long = TRUE), long = TRUE)
      keys <- function(m) sort(apply(matrix(as.numeric(m), nrow(m)), 1L, primitive_key))
      expect_identical(row_set(r$conv), row_set(v$conv), label = paste("seed", seed))
      expect_identical(keys(r$cone), keys(v$cone), label = paste("seed", seed))
    }
  }
})

test_that("irredundant() reads files and refuses what is neither a system nor a point set", {
  local_workdir()
  write_input("s.ieq", "DIM = 1", "INEQUALITIES_SECTION", "x1 <= 1", "x1 <= 2", "x1 >= 0", "END")
  write_input("p.poi", "DIM = 1", "CONV_SECTION", "0", "1", "3", "END")
  expect_identical(row_set(irredundant("s.ieq")$inequalities), row_set(rbind(c(1, 1), c(-1, 0))))
  expect_identical(irredundant("p.poi")$conv, matrix(c("0", "3"), 2))
  expect_error(irredundant(list(1)), "`x` must be a point set or a system", fixed = TRUE)
})

test_that("a time limit stops a long linear-program run as R's own error, and the next call works", {
  many <- poi(withr::with_seed(1, matrix(sample(-50:50, 3000 * 3, TRUE), ncol = 3)))
  err <- tryCatch({
    setTimeLimit(elapsed = 0.3, transient = TRUE)
    irredundant(many)
  }, error = identity)
  setTimeLimit()
  expect_match(conditionMessage(err), "time limit")
  expect_false(inherits(err, "tuvex_error"))
  expect_identical(irredundant(poi(rbind(0, 1, 2)))$conv, matrix(c("0", "2"), 2))
})
