# The benchmark instances: families of polytopes given by their points (facet
# enumeration) and by their inequalities (vertex enumeration). Every instance
# is full-dimensional and bounded, and random ones use fixed seeds, so every
# run builds the same files.

# --- point sets (integer matrices, one point per row) ----------------------

cube_points <- function(d) unname(as.matrix(expand.grid(rep(list(0:1), d))))

cross_points <- function(d) rbind(diag(d), -diag(d))

# Points (t, t^2, ..., t^d) of the moment curve for n consecutive integers t
# centred on 0, which keeps the coordinates small.
moment_curve <- function(n) seq_len(n) - (n + 1) %/% 2
cyclic_points <- function(n, d) outer(moment_curve(n), seq_len(d), `^`)

full_dimensional <- function(pts) qr(cbind(1, pts))$rank == ncol(pts) + 1

# n distinct random 0/1 points in dimension d (redrawn until full-dimensional).
rand01_points <- function(d, n, seed) {
  set.seed(seed)
  repeat {
    codes <- sample.int(2^d, n) - 1
    pts <- t(vapply(codes, function(x) as.numeric(intToBits(x))[seq_len(d)], numeric(d)))
    if (full_dimensional(pts)) return(pts)
  }
}

# The product of the simplices conv(0, e_1, ..., e_k) and conv(0, e_1, ..., e_m).
simplex_vertices <- function(k) rbind(rep(0, k), diag(k))
simplexprod_points <- function(k, m) {
  a <- simplex_vertices(k)
  b <- simplex_vertices(m)
  idx <- expand.grid(i = seq_len(nrow(a)), j = seq_len(nrow(b)))
  cbind(a[idx$i, , drop = FALSE], b[idx$j, , drop = FALSE])
}

# The hypersimplex: 0/1 points of dimension d with k ones, the last coordinate
# dropped (it is k minus the others), which makes it full-dimensional.
hypersimplex_points <- function(d, k) {
  sets <- utils::combn(d, k)
  pts <- matrix(0, ncol(sets), d)
  pts[cbind(rep(seq_len(ncol(sets)), each = k), as.vector(sets))] <- 1
  pts[, -d, drop = FALSE]
}

# n distinct random integer points near the sphere of the given radius, so
# that most of them are vertices of their hull.
randint_points <- function(d, n, radius, seed) {
  set.seed(seed)
  pts <- matrix(numeric(), 0, d)
  while (nrow(pts) < n) {
    g <- matrix(stats::rnorm(n * d), n, d)
    p <- round(radius * g / sqrt(rowSums(g^2)))
    pts <- unique(rbind(pts, p))
  }
  pts[seq_len(n), , drop = FALSE]
}

# --- inequality systems A x <= b, with a valid interior point ----------------

fraction_text <- function(p, q) {
  g <- gcd_vec(p, q)
  p <- p / g
  q <- q / g
  ifelse(q == 1, int_text(p), paste0(int_text(p), "/", int_text(q)))
}

cube_system <- function(d) list(A = rbind(diag(d), -diag(d)), b = c(rep(1, d), rep(0, d)), valid = rep("1/2", d))

cross_system <- function(d) {
  A <- 2 * unname(as.matrix(expand.grid(rep(list(0:1), d)))) - 1
  list(A = A, b = rep(1, nrow(A)), valid = NULL)
}

# Facets of the cyclic polytope by Gale's evenness condition: the d-subsets S
# of the curve points such that any two points outside S are separated by an
# even number of points of S. The facet through S is the polynomial
# prod_{s in S} (t - t_s) read as a linear form in (t, ..., t^d).
cyclic_system <- function(n, d) {
  t <- moment_curve(n)
  sets <- utils::combn(n, d)
  gale <- apply(sets, 2, function(s) {
    inside <- seq_len(n) %in% s
    out <- which(!inside)
    if (length(out) < 2) return(TRUE)
    between <- cumsum(inside)[out]
    all(diff(between) %% 2 == 0)
  })
  rows <- lapply(which(gale), function(j) {
    poly <- 1  # coefficients of t^0, t^1, ...
    for (s in sets[, j]) poly <- c(0, poly) - c(t[s] * poly, 0)
    other <- setdiff(seq_len(n), sets[, j])[1]
    sigma <- sign(sum(poly * t[other]^(0:d)))
    # sigma * (poly[1] + sum_k poly[k + 1] x_k) >= 0  as  a x <= b
    c(-sigma * poly[-1], sigma * poly[1])
  })
  M <- do.call(rbind, rows)
  pts <- cyclic_points(n, d)
  list(A = M[, seq_len(d), drop = FALSE], b = M[, d + 1], valid = fraction_text(colSums(pts), n))
}

simplexprod_system <- function(k, m) {
  A <- rbind(-diag(k + m), c(rep(1, k), rep(0, m)), c(rep(0, k), rep(1, m)))
  list(A = A, b = c(rep(0, k + m), 1, 1), valid = c(rep(paste0("1/", k + 2), k), rep(paste0("1/", m + 2), m)))
}

hypersimplex_system <- function(d, k) {
  e <- d - 1
  A <- rbind(diag(e), -diag(e), rep(1, e), rep(-1, e))
  list(A = A, b = c(rep(1, e), rep(0, e), k, 1 - k), valid = rep(fraction_text(k, d), e))
}

# m random half-spaces a x <= radius with integer normals of length about
# radius: a random polytope around the origin (bounded for enough rows).
randint_system <- function(d, m, radius, seed) {
  A <- randint_points(d, m, radius, seed)
  list(A = A, b = rep(radius, m), valid = NULL)
}

# The polar of a random 0/1 polytope around its centroid c: (v - c) y <= 1
# for every point v, scaled to integers.
rand01polar_system <- function(d, n, seed) {
  pts <- rand01_points(d, n, seed)
  A <- n * pts - matrix(colSums(pts), n, d, byrow = TRUE)
  list(A = A, b = rep(n, n), valid = NULL)
}

# --- the instance table ------------------------------------------------------

facet_instance <- function(name, points) list(name = paste0("facets-", name), kind = "facets", make = points)
vertex_instance <- function(name, system) list(name = paste0("vertices-", name), kind = "vertices", make = system)

instance_table <- function() {
  list(
    facet_instance("cube-6", function() cube_points(6)),
    facet_instance("cube-8", function() cube_points(8)),
    facet_instance("cube-9", function() cube_points(9)),
    facet_instance("cross-6", function() cross_points(6)),
    facet_instance("cross-10", function() cross_points(10)),
    facet_instance("cross-13", function() cross_points(13)),
    facet_instance("cyclic-12-5", function() cyclic_points(12, 5)),
    facet_instance("cyclic-20-6", function() cyclic_points(20, 6)),
    facet_instance("cyclic-28-8", function() cyclic_points(28, 8)),
    facet_instance("rand01-8-40", function() rand01_points(8, 40, 1)),
    facet_instance("rand01-9-60", function() rand01_points(9, 60, 2)),
    facet_instance("simplexprod-3-3", function() simplexprod_points(3, 3)),
    facet_instance("simplexprod-6-6", function() simplexprod_points(6, 6)),
    facet_instance("simplexprod-8-8", function() simplexprod_points(8, 8)),
    facet_instance("hypersimplex-8-3", function() hypersimplex_points(8, 3)),
    facet_instance("hypersimplex-11-5", function() hypersimplex_points(11, 5)),
    facet_instance("randint-5-60", function() randint_points(5, 60, 30, 4)),
    facet_instance("randint-6-80", function() randint_points(6, 80, 30, 5)),
    vertex_instance("cube-6", function() cube_system(6)),
    vertex_instance("cube-10", function() cube_system(10)),
    vertex_instance("cube-13", function() cube_system(13)),
    vertex_instance("cross-6", function() cross_system(6)),
    vertex_instance("cross-9", function() cross_system(9)),
    vertex_instance("cyclic-12-5", function() cyclic_system(12, 5)),
    vertex_instance("cyclic-14-6", function() cyclic_system(14, 6)),
    vertex_instance("cyclic-16-6", function() cyclic_system(16, 6)),
    vertex_instance("simplexprod-5-6", function() simplexprod_system(5, 6)),
    vertex_instance("simplexprod-8-8", function() simplexprod_system(8, 8)),
    vertex_instance("hypersimplex-11-5", function() hypersimplex_system(11, 5)),
    vertex_instance("hypersimplex-13-6", function() hypersimplex_system(13, 6)),
    vertex_instance("randint-5-60", function() randint_system(5, 60, 30, 6)),
    vertex_instance("randint-6-80", function() randint_system(6, 80, 30, 7)),
    vertex_instance("randint-7-70", function() randint_system(7, 70, 30, 7)),
    vertex_instance("rand01polar-8-40", function() rand01polar_system(8, 40, 8)),
    vertex_instance("rand01polar-9-50", function() rand01polar_system(9, 50, 8))
  )
}

# Writes the instance's files into dir: name.poi and name.ext, or name.ieq and
# name.ine. Returns a one-line description of its size.
write_instance <- function(inst, dir) {
  data <- inst$make()
  base <- file.path(dir, inst$name)
  if (inst$kind == "facets") {
    write_poi(paste0(base, ".poi"), data)
    write_ext(paste0(base, ".ext"), data)
    sprintf("%d points, dim %d", nrow(data), ncol(data))
  } else {
    write_ieq(paste0(base, ".ieq"), data$A, data$b, data$valid)
    write_ine(paste0(base, ".ine"), data$A, data$b)
    sprintf("%d inequalities, dim %d", nrow(data$A), ncol(data$A))
  }
}
