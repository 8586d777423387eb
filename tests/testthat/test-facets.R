square <- poi(rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1)))

test_that("the unit square has four facets and no equation", {
  f <- facets(square)
  expect_s3_class(f, "tuvex_ieq")
  expect_identical(row_set(f$inequalities), row_set(rbind(c(-1, 0, 0), c(1, 0, 1), c(0, -1, 0), c(0, 1, 1))))
  expect_identical(nrow(f$equations), 0L)
  expect_identical(f$valid, c("1", "1"))  # the last conv-point
  expect_null(f$incidence)
})

test_that("incidence marks exactly the points on each facet, conv-points first", {
  p <- poi(conv = rbind(c(0, 0), c(2, 0), c(0, 2), c("1/2", "1/2")), cone = c(1, 1))
  f <- facets(p, incidence = TRUE)
  expect_identical(dim(f$incidence), c(nrow(f$inequalities), 5L))
  expect_identical(f$incidence, on_hyperplane(f, p))
  # every point lies in the polyhedron
  expect_identical(nrow(valid_points(f, p)$conv), 4L)
})

test_that("points in a plane give its equation and facets in all columns", {
  f <- facets(rbind(c(1, 0, 0), c(0, 1, 0), c(0, 0, 1)))
  expect_identical(nrow(f$equations), 1L)
  expect_true(all(f$equations == c("1", "1", "1", "1")) || all(f$equations == c("-1", "-1", "-1", "-1")))
  expect_identical(dim(f$inequalities), c(3L, 4L))
  # each facet is one coordinate >= 0, possibly through the equation
  vals <- as.matrix(f)
  expect_true(all(abs(vals[, 4]) < 1e-9 | abs(abs(vals[, 4]) - 1) < 1e-9))
  expect_identical(f$incidence, NULL)
})

test_that("a conv-point with two directions gives the quadrant", {
  f <- facets(poi(conv = c(0, 0), cone = rbind(c(1, 0), c(0, 1))))
  expect_identical(row_set(f$inequalities), row_set(rbind(c(-1, 0, 0), c(0, -1, 0))))
})

test_that("objects, matrices, files and long arithmetic agree", {
  local_workdir()
  expected <- facets(square)
  write_poi(square, "sq.poi")
  expect_identical(facets(as.matrix(square)), expected)
  expect_identical(facets("sq.poi"), expected)
  expect_identical(facets(square, long = TRUE), expected)
  expect_identical(dir(), "sq.poi")
})

test_that("facets() names the argument that is wrong", {
  cases <- list(
    list(quote(facets(ieq(c(1, 1)))), "`x` must be a point set"),
    list(quote(facets("cube.ieq")), "`x`: cube.ieq is not a .poi file"),
    list(quote(facets("nowhere.poi")), "`x`: file nowhere.poi does not exist"),
    list(quote(facets(list(1, 2))), "`x` must be a point set"),
    list(quote(facets(square, incidence = NA)), "`incidence` must be TRUE or FALSE"),
    list(quote(facets(square, long = "yes")), "`long` must be TRUE or FALSE"),
    list(quote(facets(rbind(c(0, "a")))), "`x`, row 1, column 2: \"a\" is not an integer or a fraction p/q")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
})

# Facet enumeration through the entry point (-T with v, c, o, l) against an
# independent brute-force reference and the known facet counts of families.

test_that("the edge cases: square with incidences, a triangle in space, a cone, the valid point", {
  local_workdir()
  write_points("sq.poi", rbind(c(0, 0), c(1, 0), c(0, 1), c(1, 1)))
  res <- tuvex_call("sq.poi", "-Tv")
  expect_equal(res[[1]], 0L)
  expect_equal(dim(res[[4]]), c(0L, 3L))
  expect_equal(res[[6]], matrix(c(-1L, 0L, 0L, 0L, -1L, 0L, 0L, 1L, 1L, 1L, 0L, 1L), 4, byrow = TRUE))
  expect_equal(res[[7]], matrix(1L, 4, 3))
  # each edge holds exactly its two corners
  expect_equal(res[[8]], rbind(c(TRUE, FALSE, TRUE, FALSE), c(TRUE, TRUE, FALSE, FALSE),
                               c(FALSE, FALSE, TRUE, TRUE), c(FALSE, TRUE, FALSE, TRUE)))
  # the valid point is the last conv-point of the file
  expect_equal(res[[2]], matrix(c(1L, 1L), 1))

  tri <- rbind(c(1, 0, 0), c(0, 1, 0), c(0, 0, 1))
  write_points("tri.poi", tri)
  res <- tuvex_call("tri.poi", "-T")
  expect_equal(res[[4]] / res[[5]], matrix(c(1, 1, 1, 1), 1))
  expect_equal(nrow(res[[6]]), 3L)
  expect_true(all(res[[6]][, 1] == 0 & res[[7]][, 1] == 1))  # x1 is eliminated by the equation
  expect_facets_of(res, tri)

  write_points("orth.poi", matrix(c(0, 0), 1), rbind(c(1, 0), c(0, 1)))
  res <- tuvex_call("orth.poi", "-T")
  expect_equal(res[[6]], matrix(c(-1L, 0L, 0L, 0L, -1L, 0L), 2, byrow = TRUE))
})

test_that("families of polytopes: exactly the facets, the known counts, the same under o, l; c keeps all facets", {
  local_workdir()
  families <- list(
    list("cube 2", cube_points(2), 4), list("cube 3", cube_points(3), 6), list("cube 4", cube_points(4), 8),
    list("cross 2", cross_points(2), 4), list("cross 3", cross_points(3), 8), list("cross 4", cross_points(4), 16),
    list("simplex 4", simplex_points(4), 5),
    list("simplex 2 x simplex 1", product_points(simplex_points(2), simplex_points(1)), 5),
    list("simplex 2 x simplex 2", product_points(simplex_points(2), simplex_points(2)), 6),
    list("simplex 1 x simplex 3", product_points(simplex_points(1), simplex_points(3)), 6),
    list("cyclic 7 3", cyclic_points(7, 3), cyclic_facets(7, 3)),
    list("cyclic 8 4", cyclic_points(8, 4), cyclic_facets(8, 4)),
    list("random 0/1 (10, 4) seed 1", random01_points(10, 4, 1), NA),
    list("random 0/1 (10, 4) seed 2", random01_points(10, 4, 2), NA),
    list("random 0/1 (14, 5) seed 3", random01_points(14, 5, 3), NA),
    list("random 0/1 (20, 5) seed 4", random01_points(20, 5, 4), NA)
  )
  for (f in families) {
    pts <- f[[2]]
    write_points("p.poi", pts)
    reference <- brute_facets(pts)
    if (!is.na(f[[3]])) expect_equal(length(reference), f[[3]], label = f[[1]])
    res <- tuvex_call("p.poi", "-T")
    expect_facets_of(res, pts)
    expect_equal(facet_keys(res), reference, label = f[[1]])
    for (opts in c("-To", "-Tl", "-Tol")) {
      other <- tuvex_call("p.poi", opts)
      expect_identical(other[3:8], res[3:8], label = paste(f[[1]], opts))
    }
    # every pair combined grows exponentially: small sets only
    if (nrow(pts) > 10) next
    all_pairs <- tuvex_call("p.poi", "-Tc")
    expect_true(all(reference %in% facet_keys(all_pairs)), label = paste(f[[1]], "-Tc has every facet"))
    ie <- all_pairs[[6]] / all_pairs[[7]]
    expect_true(all(pts %*% t(ie[, -ncol(ie), drop = FALSE]) <= rep(ie[, ncol(ie)], each = nrow(pts)) + 1e-9),
                label = paste(f[[1]], "-Tc is valid"))
  }
})

test_that("lower-dimensional sets: equations spanning the hull, facets in the remaining variables", {
  local_workdir()
  sq <- cube_points(2)
  sets <- list(
    # the square mapped into R^4 by (x, y) -> (x, y, x + y, 1 - x)
    list(cbind(sq, sq[, 1] + sq[, 2], 1 - sq[, 1]), 4),
    # the octahedron in the hyperplane x4 = x1 - x2 + 3 of R^4
    list(cbind(cross_points(3), cross_points(3) %*% c(1, -1, 0) + 3), 8),
    # a segment in R^3 and a triangle in R^4
    list(rbind(c(1, 2, 3), c(3, 2, 1)), 2),
    list(rbind(c(1, 0, 2, 0), c(0, 1, 2, 0), c(1, 1, 1, 1)), 3)
  )
  for (s in sets) {
    write_points("low.poi", s[[1]])
    for (opts in c("-T", "-To", "-Tl")) {
      res <- tuvex_call("low.poi", opts)
      expect_equal(nrow(res[[6]]), s[[2]])
      expect_facets_of(res, s[[1]])
    }
  }
})

test_that("sets with cone-points: facets of conv + cone, and their incidences", {
  local_workdir()
  sets <- list(
    # the square plus the direction (1, 1): two edges go off to infinity
    list(cube_points(2), rbind(c(1, 1)), 4),
    # the orthant of dimension 3 at the origin
    list(matrix(0, 1, 3), diag(3), 3),
    # a square cylinder along x3 (a line as two opposite directions)
    list(cbind(cube_points(2), 0), rbind(c(0, 0, 1), c(0, 0, -1)), 4),
    # the cone over a square with apex (1, 1, 1), rays only from it
    list(matrix(1, 1, 3), rbind(c(1, 1, 1), c(-1, 1, 1), c(1, -1, 1), c(-1, -1, 1)), 4),
    # cone-points only: the cone itself
    list(NULL, rbind(c(1, 0, 1), c(0, 1, 1), c(-1, 0, 1), c(0, -1, 1)), 4)
  )
  for (s in sets) {
    write_points("cone.poi", s[[1]], s[[2]])
    res <- tuvex_call("cone.poi", "-Tv")
    expect_equal(nrow(res[[6]]), s[[3]])
    expect_facets_of(res, s[[1]], s[[2]])
    # incidence: conv-points on the facet, cone-points in its recession face
    d <- ncol(s[[2]])
    gen <- rbind(cbind(s[[2]], 0), if (!is.null(s[[1]])) cbind(s[[1]], 1))  # file order: cone section first
    ie <- res[[6]] / res[[7]]
    on <- abs(gen[, 1:d, drop = FALSE] %*% t(ie[, 1:d, drop = FALSE]) - gen[, d + 1] %o% ie[, d + 1]) < 1e-9
    expect_equal(res[[8]], t(on))
    for (opts in c("-To", "-Tl")) expect_identical(tuvex_call("cone.poi", opts)[3:7], res[3:7])
  }
})

test_that("option o appends the finite inequalities to <input>.ieq and logs the extra column", {
  local_workdir()
  write_points("cube.poi", cube_points(3))
  tuvex_call("cube.poi", "-To")
  log <- last_call_log()
  expect_match(log, "\nstoring finite inequalities in file cube.poi.ieq\n\n| iter- |", fixed = TRUE)
  expect_match(log, "|      time |   #    |\n", fixed = TRUE)
  expect_match(log, "|--------|\n", fixed = TRUE)
  expect_equal(readLines("cube.poi.ieq"), c("-x3 <= 0", "-x2 <= 0", "-x1 <= 0", "+x1 <= 1", "+x2 <= 1", "+x3 <= 1"))
  # the finite count never decreases and ends at the number of facets
  counts <- as.integer(sub(".*\\| *([0-9]+) \\|$", "\\1", grep("^\\| +[0-9]+ \\|.*\\| +[0-9]+ \\|$",
                                                                  strsplit(log, "\n")[[1]], value = TRUE)))
  counts <- tail(counts, 4)  # the elimination's lines (the Gauss table has no such column)
  expect_false(is.unsorted(counts))
  expect_equal(counts[4], 6L)

  # vertex enumeration (store 0) prints the counts but writes no file
  write_input("sq.ieq", "DIM=2", "INEQUALITIES_SECTION", "x1 <= 1", "x2 <= 1", "-x1 <= 0", "-x2 <= 0", "END")
  tuvex_call("sq.ieq", "-To")
  expect_match(last_call_log(), "|      time |   #    |\n", fixed = TRUE)
  expect_false(grepl("storing finite", last_call_log(), fixed = TRUE))
  expect_false(file.exists("sq.ieq.ieq"))
})

test_that("values beyond 32 bits under -Tl come back as exact decimal text, canonical and sorted", {
  local_workdir()
  # the edge from (2^20, 3) to (5, 2^20) is (2^20 - 3) x1 + (2^20 - 5) x2 <= 2^40 - 15
  write_points("big.poi", rbind(c(0, 0), c(1048576, 3), c(5, 1048576)))
  expect_error(tuvex_call("big.poi", "-T"), "Arithmetic overflow - try again with long integer arithmetic (`-l' option)",
               fixed = TRUE)
  res <- tuvex_call("big.poi", "-Tlv")
  expect_type(res[[6]], "character")
  expect_type(res[[7]], "character")
  # primitive integer rows in the order of 32-bit results: right-hand side,
  # then the counts of small coefficients (one 3 comes after one 5... fewer
  # 3s first), then the columns
  expect_identical(apply(res[[6]], 1, paste, collapse = " "),
                   c("-1048576 5 0", "3 -1048576 0", "1048573 1048571 1099511627761"))
  expect_true(all(res[[7]] == "1"))
  # each edge holds its two corners
  expect_identical(apply(res[[8]], 1, paste, collapse = " "),
                   c("TRUE FALSE TRUE", "TRUE TRUE FALSE", "FALSE TRUE TRUE"))
})

test_that("facets beyond 32 bits come back exact, in automatic precision and with long = TRUE", {
  p <- rbind(c(0, 0, 0), c(65536, 1, 0), c(0, 65537, 1), c(1, 0, 65539))
  f <- facets(p)
  expect_identical(facets(p, long = TRUE), f)
  expect_identical(nrow(f$inequalities), 4L)
  expect_true(any(grepl("^-?[0-9]{10,}", f$inequalities)))
  # each row [a | b], scaled to integers by its largest denominator (a common
  # multiple here; the products stay exact in doubles), holds for
  # all four points and is tight at exactly three
  parts <- rTuvex:::split_rationals(f$inequalities)
  den <- matrix(as.numeric(parts$den), 4)
  rows <- matrix(as.numeric(parts$num), 4) * (apply(den, 1L, max) / den)
  slack <- rows[, 4] - rows[, 1:3] %*% t(p)
  expect_true(all(slack >= 0))
  expect_identical(rowSums(slack == 0), rep(3, 4))
  # such values go back in as they are
  expect_true(vertices(f) == poi(p))
})

test_that("dropping the points inside the hull of the others changes no result, incidence or order", {
  local_workdir()
  grid <- unname(as.matrix(expand.grid(0:2, 0:2, 0:2)))
  withr::with_seed(3, {
    rand3 <- matrix(sample(-4:4, 3 * 60, replace = TRUE), ncol = 3)
    rand4 <- matrix(sample(-2:2, 4 * 50, replace = TRUE), ncol = 4)
    plane <- cbind(rand3[, 1:2], rand3[, 1] - 2 * rand3[, 2] + 1)  # x3 = x1 - 2 x2 + 1
    cone_set <- matrix(sample(-3:3, 2 * 30, replace = TRUE), ncol = 2)
  })
  write_input("rational.poi", "DIM = 2", "CONV_SECTION", "0 0", "1 0", "0 1", "1/3 1/3", "1/2 1/2", "2/3 1/2",
              "1/7 2/7", "END")
  # coordinates beyond 32 bits are read as long numbers: those points stay
  # and take no part, the hull of the others still drops its inner points
  write_input("huge.poi", "DIM = 3", "CONV_SECTION", "1000000000000 0 0", "0 1000000000000 1",
              "-1000000000000 -1 0", "0 0 1000000000000", "0 0 -1000000000000",
              apply(unname(as.matrix(expand.grid(-1:1, -1:1, -1:1))), 1, paste, collapse = " "), "END")
  # instance, points the filter drops (all but the vertices: corners of the
  # grid, one copy of each repeated point)
  cases <- list(
    list("grid", grid, NULL, 19L),                                   # points on edges, faces, inside
    list("rand3", rand3, NULL, NA),                                  # random, with repeated points
    list("rand4", rand4, NULL, NA),
    list("plane", plane, NULL, NA),                                  # an equation of the affine hull
    list("line", cbind(-3:3, 2 * (-3:3), 1), NULL, 5L),               # two equations
    list("copies", rbind(diag(3), diag(3), diag(3)), NULL, 6L),      # a triangle in space, three times
    list("cone", cone_set, rbind(c(1, 1), c(-1, 0)), NA),            # cone-points are never dropped
    list("rational", NULL, NULL, 3L),
    list("huge", NULL, NULL, 19L)                                    # the 3 x 3 x 3 grid but its corners
  )
  for (case in cases) {
    file <- paste0(case[[1]], ".poi")
    if (!is.null(case[[2]])) write_points(file, case[[2]], case[[3]])
    # the library's file interface keeps every point and its log lines; the
    # package's own door drops them like the tool
    expect_dropping_keeps_results(file, "conv-points dropped as lying in the hull of the others", case[[4]])
  }
  # every pair combined (option c) depends on every point: nothing is dropped
  run_cli("-Tc", "rational.poi")
  expect_match(last_call_log(), "conv-points dropped as lying in the hull of the others : 0\n", fixed = TRUE)
})

test_that("a switch to long numbers in the middle of the elimination keeps the facets", {
  local_workdir()
  # 32-bit values overflow after some iterations, when some rows of the
  # iteration were already scaled in 32 bits (rational multipliers)
  write_input("switch.poi", "DIM = 3", "CONV_SECTION", "-2 9 -5/3", "-7 5 -3/2", "7 7 -2", "9/2 6 2", "-2 3 -9",
              "-1 7/3 9", "END")
  long <- tuvex_call("switch.poi", "-Tl")
  expect_identical(nrow(long[[6]]), 8L)
  expect_identical(.Call("rTuvexRun", "switch.poi", "-T", NULL, PACKAGE = "rTuvex")$value, as_door_list(long))
  expect_identical(run_cli("-T", "switch.poi")$out, run_cli("-Tl", "switch.poi")$out)
})
