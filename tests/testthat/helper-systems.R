# Inequality systems and an independent reference for the vertex and
# projection modes: vertices and extreme rays found from the tight sets of
# the system by brute force. The systems are small and integral, so double
# arithmetic with a tolerance is exact enough.

tol <- 1e-7

# Writes an inequality file: rows A x <= b, equations E x = f (either may be
# NULL), an optional VALID point (numbers or texts such as "1/2") and an
# optional ELIMINATION_ORDER line.
write_system <- function(name, A, b, E = NULL, f = NULL, valid = NULL, order = NULL) {
  n <- ncol(if (is.null(A)) E else A)
  terms <- function(a) {
    nz <- which(a != 0)
    if (length(nz) == 0) return("0")
    paste0(ifelse(a[nz] < 0, "-", "+"), abs(a[nz]), "x", nz, collapse = " ")
  }
  lines <- paste0("DIM=", n)
  if (!is.null(valid)) lines <- c(lines, "VALID", paste(valid, collapse = " "))
  if (!is.null(order)) lines <- c(lines, "ELIMINATION_ORDER", paste(order, collapse = " "))
  lines <- c(lines, "INEQUALITIES_SECTION")
  for (i in seq_len(NROW(E))) lines <- c(lines, paste(terms(E[i, ]), "==", f[i]))
  for (i in seq_len(NROW(A))) lines <- c(lines, paste(terms(A[i, ]), "<=", b[i]))
  write_input(name, lines, "END")
}

# Orthonormal basis (columns) of the null space of M (n columns).
null_space <- function(M, n) {
  if (is.null(M) || nrow(M) == 0) return(diag(n))
  s <- svd(M, nu = 0, nv = n)
  r <- sum(s$d > 1e-9)
  if (r == n) matrix(0, n, 0) else s$v[, (r + 1):n, drop = FALSE]
}

row_rank <- function(M) if (is.null(M) || nrow(M) == 0) 0 else qr(M, tol = 1e-9)$rank

# Rows of a matrix as keys for set comparisons (sorted, or in row order).
point_keys_unsorted <- function(m) {
  if (is.null(m) || nrow(m) == 0) return(character())
  apply(round(m, 6) + 0, 1, paste, collapse = " ")
}
point_keys <- function(m) sort(point_keys_unsorted(m))
# Directions scaled to largest entry 1 in absolute value, as keys.
direction_keys <- function(m) {
  if (is.null(m) || nrow(m) == 0) return(character())
  point_keys(m / apply(abs(m), 1, max))
}

# Subsets of size k of 1 .. m as a list (the empty set when k is 0).
subsets <- function(m, k) {
  if (k == 0) return(list(integer()))
  if (k > m) return(list())
  combn(m, k, simplify = FALSE)
}

# Vertices of the pointed polyhedron {A x <= b, E x = f}: the solutions of
# rank-n tight sets that satisfy the system.
ref_vertices <- function(A, b, E = NULL, f = NULL) {
  n <- ncol(A)
  found <- list()
  for (s in subsets(nrow(A), n - row_rank(E))) {
    q <- qr(rbind(E, A[s, , drop = FALSE]), tol = 1e-9)
    if (q$rank < n) next
    x <- qr.coef(q, c(f, b[s]))
    if (any(A %*% x > b + tol)) next
    if (!is.null(E) && any(abs(E %*% x - f) > tol)) next
    found[[length(found) + 1]] <- x
  }
  if (length(found) == 0) return(matrix(0, 0, n))
  m <- do.call(rbind, found)
  m[!duplicated(point_keys_unsorted(m)), , drop = FALSE]
}

# Extreme rays of the pointed cone {A r <= 0, E r = 0}: the directions of
# rank-(n-1) tight sets that lie in the cone.
ref_rays <- function(A, E = NULL) {
  n <- ncol(A)
  found <- list()
  for (s in subsets(nrow(A), n - 1 - row_rank(E))) {
    ns <- null_space(rbind(E, A[s, , drop = FALSE]), n)
    if (ncol(ns) != 1) next
    for (r in list(ns[, 1], -ns[, 1]))
      if (all(A %*% r < tol)) found[[length(found) + 1]] <- r / max(abs(r))
  }
  if (length(found) == 0) return(matrix(0, 0, n))
  m <- do.call(rbind, found)
  m[!duplicated(point_keys_unsorted(m)), , drop = FALSE]
}

# The parts of a poi list: lines (k of them, given as 2k opposite
# directions ahead of the rays), rays and vertices, as double matrices.
poi_parts <- function(res, k, n) {
  cones <- if (is.null(res[[2]])) matrix(0, 0, n) else rat(res[[2]], res[[3]])
  verts <- if (is.null(res[[4]])) matrix(0, 0, n) else rat(res[[4]], res[[5]])
  list(lines = cones[seq_len(k), , drop = FALSE], opposite = cones[k + seq_len(k), , drop = FALSE],
       rays = cones[setdiff(seq_len(nrow(cones)), seq_len(2 * k)), , drop = FALSE], vertices = verts)
}

# Checks a -T result of the system {A x <= b, E x = f} against the
# reference: the lines span the lineality space, and modulo the lines the
# vertices and rays are exactly those of the reference, each once.
expect_vertices_of <- function(res, A, b, E = NULL, f = NULL, info = NULL) {
  n <- ncol(A)
  L <- null_space(rbind(A, E), n)
  k <- ncol(L)
  p <- poi_parts(res, k, n)
  expect_equal(nrow(p$lines) + nrow(p$opposite) + nrow(p$rays), NROW(res[[2]]), info = info)
  if (k > 0) {
    expect_equal(p$opposite, -p$lines, info = info)
    expect_equal(row_rank(p$lines), k, info = info)
    expect_true(all(abs(rbind(A, E) %*% t(p$lines)) < tol), info = info)
  }
  # Within the orthogonal complement of the lines the polyhedron is pointed.
  restricted <- rbind(E, t(L))
  rf <- c(f, rep(0, k))
  drop_lines <- function(m) if (k > 0 && nrow(m) > 0) m - m %*% L %*% t(L) else m
  verts <- drop_lines(p$vertices)
  rays <- drop_lines(p$rays)
  ref_v <- ref_vertices(A, b, restricted, rf)
  ref_r <- ref_rays(A, restricted)
  expect_equal(nrow(verts), nrow(ref_v), info = info)
  expect_equal(point_keys(verts), point_keys(ref_v), info = info)
  expect_equal(nrow(rays), nrow(ref_r), info = info)
  expect_equal(direction_keys(rays), direction_keys(ref_r), info = info)
  # The returned points themselves satisfy the system.
  if (nrow(p$vertices) > 0) expect_true(all(A %*% t(p$vertices) <= b + tol), info = info)
  if (!is.null(E) && nrow(p$vertices) > 0) expect_true(all(abs(E %*% t(p$vertices) - f) < tol), info = info)
}

# Generated systems.
box_system <- function(lo, hi) {
  d <- length(lo)
  list(A = rbind(diag(d), -diag(d)), b = c(hi, -lo))
}
cross_system <- function(d) {
  s <- as.matrix(expand.grid(rep(list(c(-1, 1)), d)))
  dimnames(s) <- NULL
  list(A = s, b = rep(1, nrow(s)))
}
# The facet system of random integer points (brute-force facets), with
# their centroid as a valid point.
points_system <- function(n, d, seed) {
  p <- withr::with_seed(seed, unique(matrix(sample(-4:4, n * d, replace = TRUE), ncol = d)))
  rows <- do.call(rbind, lapply(strsplit(brute_facets(p), " "), as.numeric))
  list(A = rows[, 1:d, drop = FALSE], b = rows[, d + 1], points = p,
       valid = paste0(colSums(p), "/", nrow(p)))
}
# Unbounded and pointed: x >= 0 with random rows that the direction
# (1, ..., 1) never leaves, so it is a recession direction.
unbounded_system <- function(m, d, seed) {
  withr::with_seed(seed, {
    a <- matrix(sample(-3:3, m * d, replace = TRUE), ncol = d)
    a[, d] <- -rowSums(a[, -d, drop = FALSE]) - sample(0:2, m, replace = TRUE)
    b <- sample(1:6, m, replace = TRUE)
  })
  list(A = rbind(-diag(d), a), b = c(rep(0, d), b))
}

# The points of p whose tight facets (brute force) have rank d: the
# non-redundant points of a full-dimensional set.
hull_vertices <- function(p) {
  d <- ncol(p)
  rows <- do.call(rbind, lapply(strsplit(brute_facets(p), " "), as.numeric))
  keep <- vapply(seq_len(nrow(p)), function(i) {
    tight <- abs(rows[, 1:d, drop = FALSE] %*% p[i, ] - rows[, d + 1]) < tol
    row_rank(rows[tight, 1:d, drop = FALSE]) == d
  }, TRUE)
  p[keep, , drop = FALSE]
}

# Checks a -F result against the projection of the pointed polyhedron
# {A x <= b, E x = f} onto the variables `keep`: every returned row holds on
# the projected vertices and rays (so the result contains the projection),
# and the result's own vertices and extreme rays are projected vertices and
# rays (so it lies inside the projection). Redundant rows are allowed.
expect_projection_of <- function(res, A, b, E = NULL, f = NULL, keep, info = NULL) {
  n <- ncol(A)
  gone <- setdiff(seq_len(n), keep)
  pv <- ref_vertices(A, b, E, f)[, keep, drop = FALSE]
  pr <- ref_rays(A, E)[, keep, drop = FALSE]
  eq <- rat(res[[4]], res[[5]])
  ie <- rat(res[[6]], res[[7]])
  expect_true(all(rbind(eq, ie)[, gone] == 0), info = info)
  ia <- ie[, keep, drop = FALSE]
  ea <- eq[, keep, drop = FALSE]
  expect_true(all(ia %*% t(pv) <= ie[, n + 1] + tol), info = info)
  expect_true(all(ia %*% t(pr) <= tol), info = info)
  expect_true(all(abs(ea %*% t(pv) - eq[, n + 1]) < tol), info = info)
  expect_true(all(abs(ea %*% t(pr)) < tol), info = info)
  expect_equal(ncol(null_space(rbind(ia, ea), length(keep))), 0, info = info)
  qv <- ref_vertices(ia, ie[, n + 1], if (nrow(ea) > 0) ea, if (nrow(ea) > 0) eq[, n + 1])
  qr <- ref_rays(ia, if (nrow(ea) > 0) ea)
  expect_gt(nrow(qv), 0)
  expect_true(all(point_keys(qv) %in% point_keys(pv)), info = info)
  expect_true(all(direction_keys(qr) %in% direction_keys(pr)), info = info)
}
