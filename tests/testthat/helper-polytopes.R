# Point sets of known polytopes and an independent facet reference for the
# R tests of the dimension and facet modes.

# Writes a point file: conv-points and cone-points as rows of matrices.
write_points <- function(name, conv, cone = NULL) {
  d <- if (!is.null(conv)) ncol(conv) else ncol(cone)
  rows <- function(m) if (is.null(m)) character() else apply(m, 1, paste, collapse = " ")
  lines <- c(paste0("DIM=", d))
  if (!is.null(cone)) lines <- c(lines, "CONE_SECTION", rows(cone))
  if (!is.null(conv)) lines <- c(lines, "CONV_SECTION", rows(conv))
  write_input(name, lines, "END")
}

# Point sets of the families, one point per row.
cube_points <- function(d) as.matrix(expand.grid(rep(list(0:1), d)))
cross_points <- function(d) rbind(diag(d), -diag(d))
simplex_points <- function(m) rbind(rep(0, m), diag(m))
product_points <- function(a, b) {
  ij <- expand.grid(seq_len(nrow(a)), seq_len(nrow(b)))
  cbind(a[ij[[1]], , drop = FALSE], b[ij[[2]], , drop = FALSE])
}
cyclic_points <- function(n, d) outer(seq_len(n), seq_len(d), `^`)
random01_points <- function(n, d, seed) {
  withr::with_seed(seed, {
    m <- unique(matrix(sample(0:1, n * d, replace = TRUE), ncol = d))
  })
  m
}
# Facet counts of the families.
cyclic_facets <- function(n, d) choose(n - ceiling(d / 2), floor(d / 2)) + choose(n - floor(d / 2) - 1, ceiling(d / 2) - 1)

# Exact rank of a small integer matrix (Gaussian elimination on doubles,
# exact while the entries stay small).
exact_rank <- function(m) {
  if (length(m) == 0 || nrow(m) == 0) return(0)
  qr(m, tol = 1e-9)$rank
}

# Primitive integer form of a row (a, b), as text, for set comparisons.
primitive_key <- function(row) {
  row <- round(row)
  g <- Reduce(function(x, y) { while (y != 0) { t <- x %% y; x <- y; y <- t }; abs(x) }, abs(row[row != 0]))
  paste(row / g, collapse = " ")
}

# The facets of a full-dimensional polytope by brute force: every hyperplane
# through d affinely independent points that leaves all points on one side.
brute_facets <- function(p) {
  d <- ncol(p)
  keys <- character()
  for (s in combn(nrow(p), d, simplify = FALSE)) {
    q <- p[s, , drop = FALSE]
    a <- if (d == 1) 1 else {
      diffs <- sweep(q[-1, , drop = FALSE], 2, q[1, ])
      sapply(seq_len(d), function(j) (-1)^(j + 1) * det(diffs[, -j, drop = FALSE]))
    }
    a <- round(a)
    if (all(a == 0)) next
    b <- sum(a * q[1, ])
    v <- p %*% a
    if (all(v <= b)) keys <- c(keys, primitive_key(c(a, b)))
    else if (all(v >= b)) keys <- c(keys, primitive_key(c(-a, -b)))
  }
  sort(unique(keys))
}

# Rational matrix of a result list (numerators / denominators) as doubles.
rat <- function(num, den) if (is.null(num)) NULL else num / den

# Facets of a -T result as sorted primitive keys.
facet_keys <- function(res) {
  ie <- rat(res[[6]], res[[7]])
  sort(vapply(seq_len(nrow(ie)), function(i) primitive_key(ie[i, ] * prod(unique(res[[7]][i, ]))), ""))
}

# Checks a -T result against its points: every inequality valid and tight on
# generators of rank dim - equa (homogenised: conv-points (p, 1), cone-points
# (r, 0)), the equations hold for every generator and span the hull.
expect_facets_of <- function(res, conv, cone = NULL) {
  d <- ncol(if (is.null(conv)) cone else conv)
  if (is.null(conv)) conv <- matrix(0, 1, d)  # cone-points alone generate a cone at the origin
  gen <- rbind(if (!is.null(conv)) cbind(conv, 1), if (!is.null(cone)) cbind(cone, 0))
  eq <- rat(res[[4]], res[[5]])
  ie <- rat(res[[6]], res[[7]])
  hull <- exact_rank(gen)  # affine dimension + 1
  expect_equal(nrow(eq), d + 1 - hull)
  if (nrow(eq) > 0) {
    expect_true(all(abs(gen %*% t(cbind(eq[, 1:d, drop = FALSE], -eq[, d + 1]))) < 1e-9))
    expect_equal(exact_rank(eq), nrow(eq))
  }
  slack <- function(i) {  # b - a.p for conv-points, -a.r for cone-points
    a <- ie[i, 1:d]
    gen[, d + 1] * ie[i, d + 1] - gen[, 1:d, drop = FALSE] %*% a
  }
  for (i in seq_len(nrow(ie))) {
    s <- slack(i)
    expect_true(all(s > -1e-9), label = paste("inequality", i, "is valid"))
    expect_equal(exact_rank(gen[abs(s) < 1e-9, , drop = FALSE]), hull - 1, label = paste("rank on inequality", i))
  }
}
