# The benchmark families: polytopes given by their points (facet enumeration)
# or by their inequalities (vertex enumeration), each in a ladder of growing
# sizes. Every instance is full-dimensional and bounded, and random ones use
# fixed seeds, so every run builds the same files.
#
# Points are an integer matrix (one point per row) or, for rational points,
# list(num = integer matrix, den = vector): point i is num[i, ] / den[i].
# Systems are list(A, b, valid): A x <= b with integer A and b, and a valid
# interior point as "p" or "p/q" strings (NULL: the origin is interior).

# --- point sets ---------------------------------------------------------------

cube_points <- function(d) unname(as.matrix(expand.grid(rep(list(0:1), d))))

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
product_points <- function(a, b) {
  idx <- expand.grid(i = seq_len(nrow(a)), j = seq_len(nrow(b)))
  cbind(a[idx$i, , drop = FALSE], b[idx$j, , drop = FALSE])
}
simplexprod_points <- function(k) product_points(simplex_vertices(k), simplex_vertices(k))

# The polygon of the points (t, t^2), t = 1..n (all of them vertices), and the
# product of two of them: n^2 points in dimension 4.
parabola_points <- function(n) cbind(seq_len(n), seq_len(n)^2)
polygonprod_points <- function(n) product_points(parabola_points(n), parabola_points(n))

# The hypersimplex: 0/1 points of dimension d with k ones, the last coordinate
# dropped (it is k minus the others), which makes it full-dimensional.
hypersimplex_points <- function(d, k = d %/% 2) {
  sets <- utils::combn(d, k)
  pts <- matrix(0, ncol(sets), d)
  pts[cbind(rep(seq_len(ncol(sets)), each = k), as.vector(sets))] <- 1
  pts[, -d, drop = FALSE]
}

# Draws until n distinct rows of draw(count) are found.
distinct_rows <- function(n, draw) {
  pts <- draw(n)
  pts <- pts[!duplicated(pts), , drop = FALSE]
  while (nrow(pts) < n) {
    more <- draw(n)
    pts <- rbind(pts, more)
    pts <- pts[!duplicated(pts), , drop = FALSE]
  }
  pts[seq_len(n), , drop = FALSE]
}

# n distinct random integer points in the box [-radius, radius]^d other than
# the origin: most of them lie inside the hull.
box_points <- function(d, n, radius, seed) {
  set.seed(seed)
  distinct_rows(n, function(m) {
    p <- matrix(sample(-radius:radius, m * d, replace = TRUE), m, d)
    p[rowSums(p != 0) > 0, , drop = FALSE]
  })
}

# n distinct random integer points near the sphere of the given radius, so
# that most of them are vertices of their hull.
sphere_points <- function(d, n, radius, seed) {
  set.seed(seed)
  distinct_rows(n, function(m) {
    g <- matrix(stats::rnorm(m * d), m, d)
    round(radius * g / sqrt(rowSums(g^2)))
  })
}

# n random rational points near the sphere of the given radius: point i is
# num[i, ] / den[i] with den[i] drawn from 1..max_den.
rational_points <- function(d, n, radius, max_den, seed) {
  set.seed(seed)
  den <- sample.int(max_den, n, replace = TRUE)
  g <- matrix(stats::rnorm(n * d), n, d)
  num <- round(den * radius * g / sqrt(rowSums(g^2)))
  keep <- !duplicated(num / den)
  list(num = num[keep, , drop = FALSE], den = den[keep])
}

# --- inequality systems ---------------------------------------------------------

fraction_text <- function(p, q) {
  g <- gcd_vec(p, q)
  p <- p / g
  q <- q / g
  ifelse(q == 1, int_text(p), paste0(int_text(p), "/", int_text(q)))
}

cube_system <- function(d) list(A = rbind(diag(d), -diag(d)), b = c(rep(1, d), rep(0, d)), valid = rep("1/2", d))

cross_system <- function(d) {
  A <- 2 * cube_points(d) - 1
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

simplexprod_system <- function(k) {
  A <- rbind(-diag(2 * k), c(rep(1, k), rep(0, k)), c(rep(0, k), rep(1, k)))
  list(A = A, b = c(rep(0, 2 * k), 1, 1), valid = rep(paste0("1/", k + 2), 2 * k))
}

# The facets of the parabola polygon: above each edge (t, t+1) and below the
# chord from t = 1 to t = n; the product's facets are those of each factor.
parabola_system <- function(n) {
  t <- seq_len(n - 1)
  # y >= (2t + 1) x - t (t + 1)  and  y <= (n + 1) x - n
  list(A = rbind(cbind(2 * t + 1, -1), c(-(n + 1), 1)), b = c(t * (t + 1), -n))
}
polygonprod_system <- function(n) {
  p <- parabola_system(n)
  zero <- matrix(0, nrow(p$A), 2)
  valid <- fraction_text(c(n + 1, sum(seq_len(n)^2)), c(2, n))  # the centroid of the vertices
  list(A = rbind(cbind(p$A, zero), cbind(zero, p$A)), b = c(p$b, p$b), valid = c(valid, valid))
}

hypersimplex_system <- function(d, k = d %/% 2) {
  e <- d - 1
  A <- rbind(diag(e), -diag(e), rep(1, e), rep(-1, e))
  list(A = A, b = c(rep(1, e), rep(0, e), k, 1 - k), valid = rep(fraction_text(k, d), e))
}

# The polar of a point set around the origin, which lies inside their hull:
# v x <= 1 for every point v, scaled to integers. Its vertices are the
# facets of the points' hull: the inequality form of the point families.
polar_system <- function(pts) {
  if (is.list(pts)) return(list(A = pts$num, b = pts$den, valid = NULL))
  list(A = pts, b = rep(1, nrow(pts)), valid = NULL)
}

# The polar of a random 0/1 polytope around its centroid c: (v - c) y <= 1
# for every point v, scaled to integers.
rand01polar_system <- function(d, n, seed) {
  pts <- rand01_points(d, n, seed)
  A <- n * pts - matrix(colSums(pts), n, d, byrow = TRUE)
  list(A = A, b = rep(n, n), valid = NULL)
}

# --- the families -------------------------------------------------------------

# A family: its instances are make(size) for the sizes of its ladder, in
# increasing order. group "scale" is the scale set, "long" the family whose
# numbers leave 32 bits. kind is "facets" (points in) or "vertices". A family
# with quick = FALSE runs only in BENCH=full.
family <- function(name, kind, group, sizes, make, quick = TRUE) {
  list(name = paste0(if (kind == "facets") "F-" else "V-", name), kind = kind, group = group,
       sizes = sizes, make = make, quick = quick)
}

# A point family and its inequality form (the polar) on the same ladder.
both_forms <- function(name, group, sizes, points, quick = TRUE) {
  list(family(name, "facets", group, sizes, points, quick),
       family(name, "vertices", group, sizes, function(n) polar_system(points(n)), quick))
}

doubling <- function(from, steps) from * 2^(seq_len(steps) - 1)

family_table <- function() {
  c(
    # random integer points, small and large coordinates, dimensions 3 to 10
    both_forms("box3-r100", "scale", doubling(12500, 6), function(n) box_points(3, n, 100, 31)),
    both_forms("box4-r10", "scale", doubling(3200, 5), function(n) box_points(4, n, 10, 41)),
    both_forms("box4-r100", "scale", doubling(1600, 5), function(n) box_points(4, n, 100, 42)),
    both_forms("sphere5-r30", "scale", doubling(200, 5), function(n) sphere_points(5, n, 30, 51)),
    both_forms("sphere6-r30", "scale", doubling(100, 5), function(n) sphere_points(6, n, 30, 61)),
    both_forms("sphere7-r30", "scale", c(60, 80, 110, 150, 200, 280), function(n) sphere_points(7, n, 30, 71), quick = FALSE),
    both_forms("sphere8-r30", "scale", c(40, 50, 64, 80, 100, 128), function(n) sphere_points(8, n, 30, 81)),
    both_forms("sphere9-r30", "scale", c(30, 36, 42, 50, 60, 72), function(n) sphere_points(9, n, 30, 91), quick = FALSE),
    both_forms("sphere10-r30", "scale", c(24, 28, 32, 36, 42, 48), function(n) sphere_points(10, n, 30, 101)),
    # random rational points
    both_forms("rational4-q50", "scale", doubling(800, 5), function(n) rational_points(4, n, 50, 50, 43)),
    # 0/1 polytopes
    list(family("rand01-9", "facets", "scale", c(60, 80, 100, 130, 170, 220), function(n) rand01_points(9, n, 9), quick = FALSE),
         family("rand01-10", "facets", "scale", c(40, 60, 80, 100, 120, 150), function(n) rand01_points(10, n, 10)),
         family("rand01polar-9", "vertices", "scale", c(50, 65, 80, 100, 130, 170), function(n) rand01polar_system(9, n, 19))),
    # cyclic polytopes, their points and their facets
    list(family("cyclic-6", "facets", "scale", c(40, 60, 80, 110, 150, 200), function(n) cyclic_points(n, 6)),
         family("cyclic-8", "facets", "scale", c(24, 28, 32, 36, 40, 45), function(n) cyclic_points(n, 8)),
         family("cyclic-6", "vertices", "scale", c(16, 20, 24, 28, 32, 40), function(n) cyclic_system(n, 6))),
    # products and hypersimplices; sizes are the number of factor vertices, the
    # dimension or the side of the ladder
    list(family("polygonprod", "facets", "scale", doubling(40, 5), polygonprod_points),
         family("polygonprod", "vertices", "scale", doubling(100, 5), polygonprod_system),
         family("cube", "facets", "scale", 9:13, cube_points, quick = FALSE),
         family("cube", "vertices", "scale", 12:16, cube_system),
         family("cross", "vertices", "scale", 9:13, cross_system, quick = FALSE),
         family("simplexprod", "facets", "scale", c(16, 20, 25, 32, 40), simplexprod_points),
         family("simplexprod", "vertices", "scale", c(20, 28, 40, 56, 80), simplexprod_system),
         family("hypersimplex", "facets", "scale", 12:16, hypersimplex_points),
         family("hypersimplex", "vertices", "scale", 13:17, hypersimplex_system)),
    # numbers beyond 32 bits: coordinates up to 10^3 and 10^6, rationals
    both_forms("sphere5-r1e3", "long", doubling(100, 5), function(n) sphere_points(5, n, 1000, 52)),
    both_forms("sphere6-r1e6", "long", doubling(50, 5), function(n) sphere_points(6, n, 1e6, 62)),
    both_forms("sphere7-r1e3", "long", c(40, 50, 60, 80, 110, 150), function(n) sphere_points(7, n, 1000, 72), quick = FALSE),
    both_forms("sphere8-r1e6", "long", c(30, 36, 42, 50, 64, 80), function(n) sphere_points(8, n, 1e6, 82)),
    both_forms("sphere9-r1e3", "long", c(24, 28, 32, 36, 42, 50), function(n) sphere_points(9, n, 1000, 92), quick = FALSE),
    both_forms("rational6-q1e3", "long", doubling(50, 5), function(n) rational_points(6, n, 1000, 1000, 63))
  )
}

# The instances on which the bench times tuvex on one thread and on several:
# large degenerate ones, and large ones whose numbers leave 32 bits (each the
# instance of a family of family_table at one size).
thread_table <- function() {
  list(
    list(family = "F-rand01-10", size = 120, what = "degenerate"),
    list(family = "F-cyclic-8", size = 45, what = "degenerate"),
    list(family = "V-cube", size = 17, what = "degenerate"),
    list(family = "V-sphere10-r30", size = 48, what = "long numbers"),
    list(family = "F-sphere5-r1e3", size = 800, what = "long numbers"),
    list(family = "V-rational4-q50", size = 3200, what = "long numbers"))
}

# The size of an instance's input: its number of points or inequalities.
input_rows <- function(data) if (is.list(data) && !is.null(data$A)) nrow(data$A) else if (is.list(data)) nrow(data$num) else nrow(data)

# Writes the instance's files into dir under the name base: base.poi, base.ext
# and base.in (Normaliz), or base.ieq, base.ine and base.in. Returns the
# number of input rows and a one-line description.
write_instance <- function(kind, data, dir, base) {
  path <- file.path(dir, base)
  if (kind == "facets") {
    write_poi(paste0(path, ".poi"), data)
    write_ext(paste0(path, ".ext"), data)
    write_nmz_points(paste0(path, ".in"), data)
    n <- input_rows(data)
    list(rows = n, text = sprintf("%d points, dim %d", n, ncol(if (is.list(data)) data$num else data)))
  } else {
    write_ieq(paste0(path, ".ieq"), data$A, data$b, data$valid)
    write_ine(paste0(path, ".ine"), data$A, data$b)
    write_nmz_system(paste0(path, ".in"), data$A, data$b)
    list(rows = nrow(data$A), text = sprintf("%d inequalities, dim %d", nrow(data$A), ncol(data$A)))
  }
}
