# Results with numbers of any size against an independent exact computation:
# brute force over subsets in gmp's rationals (facets through every d points,
# vertices from every d inequalities), sharing no code with the library.

skip_if_not_installed("gmp")

# The package's own door: automatic precision, facts of the call beside it.
run_door <- function(file, options, file2 = NULL) {
  res <- .Call("rTuvexRun", file, options, file2, PACKAGE = "rTuvex")
  if (!is.null(res$error)) stop(res$error$message)
  res$value
}

# Canonical text of the rows of a numerator/denominator pair.
pair_rows <- function(num, den) {
  if (is.null(num)) return(character())
  cells <- ifelse(den == "1", as.character(num), paste0(num, "/", den))
  apply(matrix(cells, nrow(num)), 1, paste, collapse = " ")
}

# The rows of a rational matrix of the door, which come as canonical texts.
door_rows <- function(m) {
  if (is.null(m)) character() else apply(m, 1, paste, collapse = " ")
}

q <- function(x) gmp::as.bigq(x)
`%x%` <- function(a, b) gmp::`%*%`(a, b)

# Exact solution of the square system A x = b (bigq), or NULL when singular;
# Gauss-Jordan on the rows as plain bigq vectors.
solve_exact <- function(A, b) {
  n <- nrow(A)
  M <- lapply(seq_len(n), function(i) { r <- c(A[i, ], b[i]); dim(r) <- NULL; r })
  for (k in seq_len(n)) {
    piv <- Filter(function(i) M[[i]][k] != 0, k:n)
    if (!length(piv)) return(NULL)
    M[c(k, piv[1])] <- M[c(piv[1], k)]
    M[[k]] <- M[[k]] / M[[k]][k]
    for (i in seq_len(n)[-k]) if (M[[i]][k] != 0) M[[i]] <- M[[i]] - M[[i]][k] * M[[k]]
  }
  do.call(c, lapply(M, function(r) r[n + 1]))
}

# Integer row (a | b) scaled to primitive integers, as text.
primitive_text <- function(v) {
  den <- gmp::denominator(v)
  l <- Reduce(gmp::lcm.bigz, as.list(den))
  z <- gmp::as.bigz(v * l)
  g <- Reduce(gmp::gcd.bigz, as.list(abs(z[z != 0])))
  paste(as.character(z / g), collapse = " ")
}

# Facets of the hull of full-dimensional points in general position: the
# hyperplanes through d of them with all points on one side, as primitive
# integer rows "a1 .. ad b" with a.x <= b.
brute_facets <- function(P) {
  d <- ncol(P)
  out <- character()
  for (S in utils::combn(nrow(P), d, simplify = FALSE)) {
    # a.x = 1 through the d points (the origin lies inside: b > 0)
    a <- solve_exact(P[S, , drop = FALSE], q(rep(1, d)))
    if (is.null(a)) next
    side <- P %x% gmp::matrix(a, d, 1)
    if (all(side <= 1)) out <- c(out, primitive_text(c(a, q(1))))
  }
  unique(out)
}

# The points of P on some of the facets (rows a1 .. ad b): in general
# position exactly the vertices.
on_facets <- function(P, facets) {
  rows <- do.call(rbind, lapply(strsplit(facets, " "), q))
  d <- ncol(P)
  tight <- (P %x% t(rows[, seq_len(d), drop = FALSE])) == gmp::matrix(rep(rows[, d + 1], each = nrow(P)), nrow(P))
  keep <- apply(matrix(as.logical(tight), nrow(P)), 1, any)
  pair_rows(gmp::numerator(P[keep, , drop = FALSE]), gmp::denominator(P[keep, , drop = FALSE]))
}

write_points <- function(name, P) {
  rows <- apply(matrix(as.character(P), nrow(P)), 1, paste, collapse = " ")
  writeLines(c(paste("DIM =", ncol(P)), "CONV_SECTION", rows, "END"), name)
}

write_system <- function(name, A, b, valid = NULL) {
  d <- ncol(A)
  Ac <- matrix(as.character(A), nrow(A))
  rows <- vapply(seq_len(nrow(A)), function(i)
    paste(paste0("+", Ac[i, ], " x", seq_len(d), collapse = " "), "<=", as.character(b[i])), "")
  head <- c(paste("DIM =", d), if (!is.null(valid)) c("VALID", paste(valid, collapse = " ")))
  writeLines(c(head, "INEQUALITIES_SECTION", gsub("+-", "-", rows, fixed = TRUE), "END"), name)
}

# k random whole numbers of up to `digits` decimal digits (R's generator).
random_digits <- function(k, digits) {
  text <- vapply(seq_len(k), function(i) paste(sample(0:9, digits, TRUE), collapse = ""), "")
  gmp::as.bigz(sub("^0+(?=.)", "", text, perl = TRUE))  # a leading 0 would read as octal
}

# Random points around the origin: integers of up to `digits` digits, either
# sign, or rationals with denominators of up to `den` digits; the origin made
# interior by a simplex of about the same size (d + 1 corners keep the
# subsets few).
random_points <- function(n, d, digits, den = 0) {
  num <- random_digits(n * d, digits) * gmp::as.bigz(sample(c(-1, 1), n * d, TRUE))
  v <- if (den > 0) gmp::as.bigq(num, random_digits(n * d, den) + 1) else gmp::as.bigq(num)
  simplex <- rbind(diag(d), rep(-1, d))
  size <- gmp::as.bigq(gmp::as.bigz(10)^digits, gmp::as.bigz(10)^den * 4)
  rbind(gmp::matrix(v, n, d), gmp::as.bigq(simplex) * size)
}

cases <- list(
  list(d = 3, n = 7, digits = 12, den = 0),
  list(d = 4, n = 5, digits = 6, den = 9),
  list(d = 5, n = 4, digits = 12, den = 0),
  list(d = 9, n = 1, digits = 12, den = 0)
)

test_that("facets and vertices of polytopes with big numbers are exact, from the door and the CLI", {
  local_workdir()
  set.seed(11)
  for (case in cases) {
    P <- random_points(case$n, case$d, case$digits, case$den)
    label <- paste0("d=", case$d, " digits=", case$digits, " den=", case$den)
    want <- sort(brute_facets(P))
    write_points("p.poi", P)
    res <- run_door("p.poi", "-T")
    got <- door_rows(res[[6]])
    expect_true(all(res[[7]] == "1"), label = label)  # primitive integer rows
    expect_identical(sort(got), want, label = label)
    # the order is the library's canonical one: sorting the file reproduces it
    expect_identical(door_rows(run_door("p.poi", "-Tl")[[6]]), got, label = label)

    # the facets as a system: its vertices are the points that lie on a facet
    rows <- do.call(rbind, lapply(strsplit(got, " "), q))
    A <- rows[, seq_len(case$d), drop = FALSE]
    b <- rows[, case$d + 1]
    want_v <- sort(on_facets(P, want))
    write_system("f.ieq", A, b)
    v <- run_door("f.ieq", "-T")
    expect_identical(sort(door_rows(v[[4]])), want_v, label = label)
    expect_identical(canonical_order(door_rows(v[[4]])), seq_along(want_v), label = label)
    # around a valid point off the origin, the points' centroid: the same
    # vertices in the same order
    centroid <- vapply(seq_len(case$d), function(j) as.character(sum(P[, j]) / nrow(P)), "")
    write_system("c.ieq", A, b, valid = centroid)
    vc <- run_door("c.ieq", "-T")
    expect_identical(door_rows(vc[[4]]), door_rows(v[[4]]), label = label)
    out <- system2(cli_path(), c("-T", "c.ieq"), stdout = TRUE)
    writeLines(out, "cli.poi")
    back <- run_door("cli.poi", "-TR")
    expect_identical(door_rows(back[[4]]), door_rows(v[[4]]), label = label)

    # the command-line tool prints the same result, which reads back whole
    out <- system2(cli_path(), c("-T", "p.poi"), stdout = TRUE)
    writeLines(out, "cli.ieq")
    back <- run_door("cli.ieq", "-TR")
    expect_identical(door_rows(back[[6]]), got, label = label)
  }
})

test_that("a projection holds every facet of the projected vertices", {
  local_workdir()
  set.seed(3)
  P <- random_points(4, 4, 9)
  facets <- brute_facets(P)
  rows <- do.call(rbind, lapply(strsplit(facets, " "), q))
  write_system("s.ieq", rows[, 1:4], rows[, 5])
  text <- readLines("s.ieq")
  writeLines(c(text[-length(text)], "ELIMINATION_ORDER", "0 0 1 2", "END"), "s.ieq")
  res <- run_door("s.ieq", "-F")
  got <- door_rows(res[[6]])
  # the raw elimination keeps the kept variables' columns and 0 for the others
  cols <- do.call(rbind, lapply(strsplit(got, " "), function(r) r[c(1, 2, 5)]))
  raw <- apply(cols, 1, function(r) primitive_text(q(r)))
  P2 <- P[, 1:2, drop = FALSE]
  want <- brute_facets(P2[!duplicated(pair_rows(gmp::numerator(P2), gmp::denominator(P2))), , drop = FALSE])
  expect_true(all(want %in% raw))
  # and every inequality holds for the projected points
  A <- do.call(rbind, lapply(strsplit(raw, " "), q))
  rhs <- gmp::matrix(A[, 3], nrow(A), 1) %x% gmp::matrix(q(rep(1, nrow(P2))), 1, nrow(P2))
  expect_true(all(A[, 1:2] %x% t(P2) <= rhs))
})

test_that("numbers of any size are read exactly, a million digits included", {
  local_workdir()
  big <- paste0("1", strrep("0", 60))
  writeLines(c("DIM = 2", "CONV_SECTION", paste0("-", big, " 0"), paste(big, "0"), paste0("0 ", big, "/7"), "END"),
             "t.poi")
  res <- run_door("t.poi", "-T")
  expect_true(any(grepl(big, res[[6]], fixed = TRUE)))
  expect_error(tuvex_call("t.poi", "-T"), "t.poi, line 3 : number out of range", fixed = TRUE)
  # a line of a million digits: read whole where long numbers are allowed
  # (the line limit of the file format stays for the file interface)
  writeLines(c("DIM = 1", "CONV_SECTION", strrep("7", 1e6), "0", "END"), "m.poi")
  res <- run_door("m.poi", "-T")
  expect_identical(max(nchar(res[[6]])), as.integer(1e6))
  expect_error(tuvex_call("m.poi", "-T"), "m.poi, line 3 : line too long", fixed = TRUE)
})
