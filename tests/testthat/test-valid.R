# The validity tools: P (points satisfying a system), I (rows valid for a
# point set, with v their incidence), C (points per inequality) and V
# (integral points within bounds).

# ---- small fixtures ----------------------------------------------------

# The square 0 <= x1, x2 <= 1 as a system, and points around it.
write_square <- function() {
  write_input("sq.ieq", "DIM = 2", "INEQUALITIES_SECTION",
              "-x1 <= 0", "-x2 <= 0", "x1 <= 1", "x2 <= 1", "END")
  write_input("pts.poi", "DIM = 2",
              "CONV_SECTION", "0 0", "1/2 1/2", "2 0", "1 1", "0 3",
              "CONE_SECTION", "1 0", "-1 0", "END")
}

int_matrix <- function(rows, ncol) {
  if (length(rows) == 0) return(NULL)
  matrix(as.integer(unlist(rows)), ncol = ncol, byrow = TRUE)
}

# ---- the driver --------------------------------------------------------

test_that("I, P and C give the same result whichever file comes first", {
  local_workdir()
  write_square()
  for (opt in c("-I", "-Iv", "-P", "-C")) {
    a <- tuvex_call("sq.ieq", opt, "pts.poi")
    b <- tuvex_call("pts.poi", opt, "sq.ieq")
    expect_identical(a, b, label = opt)
  }
})

test_that("file kinds, dimensions and tool letters that do not fit are refused", {
  local_workdir()
  write_square()
  write_input("other.ieq", "DIM = 2", "INEQUALITIES_SECTION", "x1 <= 1", "END")
  write_input("other.poi", "DIM = 2", "CONV_SECTION", "0 0", "END")
  write_input("three.poi", "DIM = 3", "CONV_SECTION", "0 0 0", "END")
  write_input("eq.ieq", "DIM = 2", "INEQUALITIES_SECTION", "x1 <= 1", "x1 + x2 == 1", "END")
  cases <- list(
    list("sq.ieq", "-P", "other.ieq", "invalid format of command line"),
    list("pts.poi", "-I", "other.poi", "invalid format of command line"),
    list("sq.txt", "-P", "pts.poi", "invalid format of command line"),
    list("sq.ieq", "-C", "pts", "invalid format of command line"),
    list("pts.poi", "-V", "sq.ieq", "invalid format of command line"),
    list("sq.ieq", "-P", "sq.ieq", "invalid format of command line"),  # one file only
    list("sq.ieq", "-", "pts.poi", "invalid format of command line"),  # no tool letter
    list("sq.ieq", "-P", "three.poi", "dimensions in input files are different"),
    list("three.poi", "-I", "sq.ieq", "dimensions in input files are different"),
    list("eq.ieq", "-C", "pts.poi", "only inequalities are allowed"),
    list("sq.ieq", "-Pv", "pts.poi", "invalid command line (option & ~allowed_options)"),
    list("sq.ieq", "-IC", "pts.poi", "invalid command line (option & ~allowed_options)")
  )
  for (cs in cases) {
    label <- paste(cs[[1]], cs[[2]], cs[[3]])
    expect_error(tuvex_call(cs[[1]], cs[[2]], cs[[3]]), cs[[4]], fixed = TRUE, label = label)
    expect_identical(last_log_line(), cs[[4]], label = label)
  }
})

test_that("two calls append two log sections, each with its argument vector", {
  local_workdir()
  write_square()
  tuvex_call("sq.ieq", "-P", "pts.poi")
  tuvex_call("pts.poi", "-Iv", "sq.ieq")
  text <- log_text()
  expect_identical(lengths(regmatches(text, gregexpr("log for ", text))), 2L)
  expect_match(text, "log for -nothing -P sq.ieq pts.poi \n", fixed = TRUE)
  expect_match(text, "log for -nothing -Iv pts.poi sq.ieq \n", fixed = TRUE)
  # the system is read first in either order
  second <- strsplit(text, "log for -nothing -Iv", fixed = TRUE)[[1]][2]
  expect_lt(regexpr("input file sq.ieq o.k.", second, fixed = TRUE),
            regexpr("input file pts.poi o.k.", second, fixed = TRUE))
})

# ---- P -----------------------------------------------------------------

test_that("P returns the validity list of the points that satisfy the system", {
  local_workdir()
  write_square()
  res <- tuvex_call("sq.ieq", "-P", "pts.poi")
  expect_identical(res[[1]], 3L)
  expect_length(res, 2)
  expect_length(res[[2]], 2)
  expect_null(res[[2]][[2]])
  set <- res[[2]][[1]]
  expect_length(set, 4)
  # as directions, (1, 0) violates x1 <= 1 (a.r = 1 > 0) and (-1, 0) violates -x1 <= 0
  expect_null(set[[1]])
  expect_null(set[[2]])
  expect_identical(set[[3]], int_matrix(list(c(0, 0), c(1, 1), c(1, 1)), 2))
  expect_identical(set[[4]], int_matrix(list(c(1, 1), c(2, 2), c(1, 1)), 2))
})

test_that("P keeps directions by a.r alone and reports when no point qualifies", {
  local_workdir()
  write_input("h.ieq", "DIM = 2", "INEQUALITIES_SECTION", "x1 + x2 <= 5", "x1 - x2 == 0", "END")
  write_input("d.poi", "DIM = 2", "CONE_SECTION", "1 1", "-1 -1", "1 0", "END")
  res <- tuvex_call("h.ieq", "-P", "d.poi")
  expect_identical(res[[2]][[1]][[1]], int_matrix(list(c(-1, -1)), 2))
  expect_null(res[[2]][[1]][[3]])

  write_input("far.poi", "DIM = 2", "CONV_SECTION", "9 9", "END")
  res <- tuvex_call("far.poi", "-P", "h.ieq")
  expect_identical(res, list(3L, list(NULL, NULL)))
  expect_match(log_text(), "filtering points satisfying given linear system \nno points found\n",
               fixed = TRUE)
})

# ---- I -----------------------------------------------------------------

test_that("I keeps the rows that every point satisfies; with v their incidence", {
  local_workdir()
  write_input("s.ieq", "DIM = 2", "INEQUALITIES_SECTION",
              "x1 + x2 <= 2",   # rejected by the direction (1, 1)
              "-x1 <= 0",       # kept, (0, 0) on it
              "x1 - x2 == 0",   # kept
              "x1 - x2 <= 0",   # kept, every point on it
              "x1 <= 0",        # rejected by (1, 1)
              "END")
  write_input("p.poi", "DIM = 2", "CONV_SECTION", "0 0", "1 1", "CONE_SECTION", "1 1", "END")
  res <- tuvex_call("s.ieq", "-Iv", "p.poi")
  expect_length(res, 8)
  expect_identical(res[[1]], 0L)
  expect_null(res[[2]])
  expect_null(res[[3]])
  expect_identical(res[[4]], int_matrix(list(c(1, -1, 0)), 3))
  expect_identical(res[[5]], int_matrix(list(c(1, 1, 1)), 3))
  expect_identical(res[[6]], int_matrix(list(c(-1, 0, 0), c(1, -1, 0)), 3))
  expect_identical(res[[7]], matrix(1L, 2, 3))
  expect_identical(res[[8]], matrix(c(TRUE, FALSE, FALSE, TRUE, TRUE, TRUE), 2, 3, byrow = TRUE))
  expect_null(tuvex_call("s.ieq", "-I", "p.poi")[[8]])
})

# ---- C -----------------------------------------------------------------

test_that("C lists per inequality the violating points and the points on it", {
  local_workdir()
  write_square()
  res <- tuvex_call("pts.poi", "-C", "sq.ieq")
  expect_length(res, 5)
  expect_identical(res[[1]], 3L)
  # the points sorted: directions (1,0), (-1,0), then (0,0), (1/2,1/2), (2,0), (1,1), (0,3)
  pset <- function(cones, convs) {
    list(int_matrix(cones, 2), if (length(cones)) matrix(1L, length(cones), 2),
         int_matrix(convs, 2), if (length(convs)) matrix(1L, length(convs), 2))
  }
  expect_identical(res[[2]], list(pset(list(c(-1, 0)), list()),                   # -x1 <= 0
                                  pset(list(), list(c(0, 0), c(0, 3)))))
  expect_identical(res[[3]], list(NULL,                                            # -x2 <= 0
                                  pset(list(c(1, 0), c(-1, 0)), list(c(0, 0), c(2, 0)))))
  expect_identical(res[[4]], list(pset(list(c(1, 0)), list(c(2, 0))),              # x1 <= 1
                                  pset(list(), list(c(1, 1)))))
  expect_identical(res[[5]], list(pset(list(), list(c(0, 3))),                     # x2 <= 1
                                  pset(list(c(1, 0), c(-1, 0)), list(c(1, 1)))))
  text <- log_text()
  headers <- regmatches(text, gregexpr("I n e q u a l i t y +[0-9]+ :", text))[[1]]
  expect_identical(headers, sprintf("I n e q u a l i t y   %2i :", 1:4))
  # -x2 <= 0 is the only one valid for all points with points on it
  expect_identical(lengths(regmatches(text, gregexpr("dimension of the points :\n=========================\n",
                                                     text, fixed = TRUE))), 1L)
})

test_that("C: an inequality strictly valid for all points leaves both slots NULL", {
  local_workdir()
  write_input("w.ieq", "DIM = 1", "INEQUALITIES_SECTION", "x1 <= 10", "x1 <= 1", "-x1 <= 5", "END")
  write_input("q.poi", "DIM = 1", "CONV_SECTION", "0", "1", "END")
  res <- tuvex_call("w.ieq", "-C", "q.poi")
  expect_length(res, 4)
  expect_identical(res[[2]], list(NULL, NULL))
  expect_null(res[[3]][[1]])
  expect_identical(res[[3]][[2]][[3]], int_matrix(list(1), 1))
  text <- log_text()
  expect_match(text, paste0(
    "I n e q u a l i t y    1 :\n==========================\n\n",
    "computing points  i n v a l i d  for the inequality :\n",
    "=====================================================\n",
    "filtering points satisfying given linear system .\nno points found\n\n",
    "computing points satisfying inequalitiy with equation :\n",
    "=======================================================\n",
    "filtering points satisfying given linear system .\nno points found\n\n",
    "I n e q u a l i t y    2 :\n"), fixed = TRUE)
  expect_identical(lengths(regmatches(text, gregexpr("dimension of the points", text))), 1L)
})

# ---- V -----------------------------------------------------------------

write_box <- function(name, n, lower, upper, rows = character()) {
  write_input(name, paste("DIM =", n), "INEQUALITIES_SECTION", rows,
              "LOWER_BOUNDS", paste(lower, collapse = " "),
              "UPPER_BOUNDS", paste(upper, collapse = " "), "END")
}

test_that("V returns the integral points of the box that satisfy the system, in order", {
  local_workdir()
  write_box("b.ieq", 2, c(-1, 0), c(1, 2), c("x1 + x2 <= 1", "x1 - x2 <= 0"))
  res <- tuvex_call("b.ieq", "-V", "anything.txt")
  want <- int_matrix(list(c(-1, 0), c(-1, 1), c(-1, 2), c(0, 0), c(0, 1)), 2)
  expect_identical(res, list(1L, NULL, NULL, want, matrix(1L, 5, 2), NULL))
  expect_identical(tuvex_call("b.ieq", "-V", "b.ieq"), res)  # a single file, and no count carried over
  expect_match(log_text(), paste0("computing all valid integral points .\n\n",
                                  "number of valid integral points : 5\n\n",
                                  "integral points written to file b.ieq\n"), fixed = TRUE)
})

test_that("V edge cases: one candidate, no rows, equations missed by a fraction, no point", {
  local_workdir()
  grid3 <- as.matrix(expand.grid(x3 = 0:1, x2 = -1:0, x1 = -2:0))[, 3:1]
  cases <- list(
    list(bounds = list(c(2, -3), c(2, -3)), rows = "x1 + x2 <= -1", want = list(c(2, -3))),
    list(bounds = list(c(2, -3), c(2, -3)), rows = "x1 + x2 <= -2", want = list()),
    list(bounds = list(c(-2, -1, 0), c(0, 0, 1)), rows = character(),
         want = lapply(seq_len(nrow(grid3)), function(i) grid3[i, ])),
    list(bounds = list(c(0, 0), c(3, 3)), rows = c("2x1 - 3x2 == 1/2"), want = list()),
    list(bounds = list(c(0, 0), c(3, 3)), rows = c("1/2x1 - x2 == 0", "x1 <= 2"),
         want = list(c(0, 0), c(2, 1)))
  )
  for (cs in cases) {
    n <- length(cs$bounds[[1]])
    write_box("e.ieq", n, cs$bounds[[1]], cs$bounds[[2]], cs$rows)
    res <- tuvex_call("e.ieq", "-V", "x")
    label <- paste(cs$rows, collapse = ", ")
    expect_identical(res[[1]], 1L, label = label)
    expect_identical(res[[4]], int_matrix(cs$want, n), label = label)
    if (length(cs$want) == 0) {
      expect_identical(res, list(1L, NULL, NULL, NULL, NULL, NULL), label = label)
      expect_false(grepl("number of valid integral points", last_log_line()), label = label)
    }
  }
})

test_that("V refuses missing or crossed bounds", {
  local_workdir()
  write_box("ok.ieq", 1, 0, 1)
  tuvex_call("ok.ieq", "-V", "x")
  write_input("nohi.ieq", "DIM = 1", "INEQUALITIES_SECTION", "x1 <= 1", "LOWER_BOUNDS", "0", "END")
  write_input("nolo.ieq", "DIM = 1", "INEQUALITIES_SECTION", "x1 <= 1", "UPPER_BOUNDS", "0", "END")
  write_box("cross.ieq", 2, c(0, 2), c(1, 1))
  # the message ends the line the tool began
  for (name in c("nohi.ieq", "nolo.ieq")) {
    expect_error(tuvex_call(name, "-V", "x"), "^\nno bounds are given$", label = name)
    expect_match(readChar("tuvex.log", file.size("tuvex.log"), useBytes = TRUE),
                 "computing all valid integral points \nno bounds are given\n$", label = name)
  }
  expect_error(tuvex_call("cross.ieq", "-V", "x"), "^lower bound greater than upper bound$")
  expect_identical(last_log_line(), "computing all valid integral points lower bound greater than upper bound")
})

test_that("V writes a dot for the first node and then every thousandth", {
  local_workdir()
  # one coordinate 0 .. u: u + 2 nodes (the root, u leaves by recursion, the
  # last value in the root's own loop)
  for (u in c(998, 999)) {
    write_box("d.ieq", 1, 0, u)
    tuvex_call("d.ieq", "-V", "x")
    dots <- if (u == 998) "." else ".."
    expect_match(log_text(), paste0("computing all valid integral points ", dots, "\n\nnumber"),
                 fixed = TRUE, label = u)
  }
})

test_that("an overflow in the integral-point walk ends the call instead of wrapping", {
  local_workdir()
  msg <- "Arithmetic overflow - try again with long integer arithmetic (`-l' option)"
  cases <- list(
    list(lower = 0, upper = 2, rows = "1073741824x1 <= 0"),
    list(lower = c(1, 1), upper = c(1, 1), rows = "1073741824x1 + 1073741824x2 <= 0"),
    list(lower = 3, upper = 3, rows = "1073741824x1 == 0"),
    list(lower = -2147483647, upper = -2147483647, rows = "x1 <= 2147483647")
  )
  for (cs in cases) {
    write_box("o.ieq", length(cs$lower), cs$lower, cs$upper, cs$rows)
    expect_error(tuvex_call("o.ieq", "-V", "x"), msg, fixed = TRUE, label = cs$rows)
  }
})

# ---- brute force on random systems and point sets ----------------------

# Random rational rows (coefficient denominators dividing 6) and points
# (denominators dividing 2); the brute force evaluates 12 (b - a.x) in exact
# integers.
reduce <- function(num, den) {
  g <- mapply(function(a, b) { a <- abs(a); while (b) { t <- a %% b; a <- b; b <- t }; a }, num, den)
  g[g == 0] <- 1
  list(num = num %/% g, den = den %/% g)
}

random_rows <- function(n, neq, nie) {
  lapply(seq_len(neq + nie), function(r) {
    f <- reduce(sample(-2:2, n + 1, replace = TRUE), sample(c(1, 1, 2, 3), n + 1, replace = TRUE))
    f$eq <- r <= neq
    f
  })
}

random_points <- function(n, ncone, nconv) {
  lapply(seq_len(ncone + nconv), function(p) {
    f <- reduce(sample(-2:2, n, replace = TRUE), sample(c(1, 1, 1, 2), n, replace = TRUE))
    f$cone <- p <= ncone
    f
  })
}

rat_text <- function(num, den) ifelse(den == 1, as.character(num), paste0(num, "/", den))

write_rows <- function(name, n, rows, extra = character()) {
  lines <- vapply(rows, function(r) {
    terms <- paste0(sprintf("%+d", r$num[1:n]), ifelse(r$den[1:n] == 1, "", paste0("/", r$den[1:n])),
                    "x", 1:n, collapse = " ")
    paste(terms, if (r$eq) "==" else "<=", rat_text(r$num[n + 1], r$den[n + 1]))
  }, "")
  write_input(name, paste("DIM =", n), "INEQUALITIES_SECTION", lines, extra, "END")
}

# Writes the points with the conv-points first, so that the tools must sort.
write_points <- function(name, n, pts) {
  line <- function(p) paste(rat_text(p$num, p$den), collapse = " ")
  cone <- Filter(function(p) p$cone, pts)
  convs <- Filter(function(p) !p$cone, pts)
  write_input(name, paste("DIM =", n),
              if (length(convs)) c("CONV_SECTION", vapply(convs, line, "")),
              if (length(cone)) c("CONE_SECTION", vapply(cone, line, "")), "END")
  c(convs, cone)  # file order
}

# sign of b - a.x (cone-points: of -a.r)
slack <- function(r, p) {
  s <- -sum((6 * r$num[-length(r$num)] / r$den[-length(r$den)]) * (2 * p$num / p$den))
  if (!p$cone) s <- s + 12 * r$num[length(r$num)] / r$den[length(r$den)]
  sign(s)
}

satisfies <- function(r, p, strict = FALSE) {
  s <- slack(r, p)
  if (r$eq) s == 0 else if (strict) s > 0 else s >= 0
}

point_set <- function(kept) {
  if (length(kept) == 0) return(NULL)
  part <- function(ps, what) int_matrix(lapply(ps, `[[`, what), length(ps[[1]]$num))
  cone <- Filter(function(p) p$cone, kept)
  convs <- Filter(function(p) !p$cone, kept)
  list(part(cone, "num"), part(cone, "den"), part(convs, "num"), part(convs, "den"))
}

test_that("P, I, Iv and C agree with a brute force on random systems and point sets", {
  local_workdir()
  set.seed(8)
  for (trial in 1:25) {
    n <- sample(1:3, 1)
    rows <- random_rows(n, sample(0:2, 1), sample(0:5, 1))
    write_rows("r.ieq", n, rows)
    pts <- write_points("r.poi", n, random_points(n, sample(0:3, 1), sample(0:8, 1)))
    sorted <- c(Filter(function(p) p$cone, pts), Filter(function(p) !p$cone, pts))
    label <- paste("trial", trial)

    # P: the points that satisfy every row
    kept <- Filter(function(p) all(vapply(rows, satisfies, NA, p = p)), sorted)
    expect_identical(tuvex_call("r.ieq", "-P", "r.poi"), list(3L, list(point_set(kept), NULL)),
                     label = label)

    # I and Iv: the rows that every point satisfies, equations first
    valid <- Filter(function(r) all(vapply(pts, satisfies, NA, r = r)), rows)
    eqs <- Filter(function(r) r$eq, valid)
    ies <- Filter(function(r) !r$eq, valid)
    mat <- function(rs, what) {
      if (length(rs) == 0) return(matrix(integer(), 0, n + 1))
      int_matrix(lapply(rs, `[[`, what), n + 1)
    }
    # incidence: inequality i against point q in file order
    inc <- matrix(FALSE, length(ies), length(pts))
    for (i in seq_along(ies)) for (q in seq_along(pts)) inc[i, q] <- slack(ies[[i]], pts[[q]]) == 0
    want <- list(0L, NULL, NULL, mat(eqs, "num"), mat(eqs, "den"), mat(ies, "num"), mat(ies, "den"))
    expect_identical(tuvex_call("r.poi", "-I", "r.ieq"), c(want, list(NULL)), label = label)
    expect_identical(tuvex_call("r.ieq", "-Iv", "r.poi"), c(want, list(inc)), label = label)

    # C: per inequality, the violating points and the points on it
    if (!any(vapply(rows, `[[`, NA, "eq"))) {
      per <- lapply(rows, function(r) {
        list(point_set(Filter(function(p) slack(r, p) < 0, sorted)),
             point_set(Filter(function(p) slack(r, p) == 0, sorted)))
      })
      expect_identical(tuvex_call("r.ieq", "-C", "r.poi"), c(list(3L), per), label = label)
    }
  }
})

test_that("V agrees with a brute force on random systems with equations", {
  local_workdir()
  set.seed(86)
  for (trial in 1:15) {
    n <- sample(1:3, 1)
    rows <- random_rows(n, sample(0:1, 1), sample(0:4, 1))
    lower <- sample(-3:1, n, replace = TRUE)
    upper <- lower + sample(0:4, n, replace = TRUE)
    write_rows("v.ieq", n, rows, c("LOWER_BOUNDS", paste(lower, collapse = " "),
                                   "UPPER_BOUNDS", paste(upper, collapse = " ")))
    grid <- as.matrix(expand.grid(rev(lapply(seq_len(n), function(k) lower[k]:upper[k]))))[, n:1, drop = FALSE]
    ok <- apply(grid, 1, function(x) {
      p <- list(num = x, den = rep(1, n), cone = FALSE)
      all(vapply(rows, satisfies, NA, p = p))
    })
    want <- if (any(ok)) unname(grid[ok, , drop = FALSE])
    if (!is.null(want)) storage.mode(want) <- "integer"
    res <- tuvex_call("v.ieq", "-V", "v.ieq")
    expect_identical(res[[4]], want, label = paste("trial", trial))
    expect_identical(res[[5]], if (any(ok)) matrix(1L, sum(ok), n), label = paste("trial", trial))
  }
})
