triangle <- ieq(c("x1 >= 0", "x2 >= 0", "x1 + x2 <= 1"))

test_that("projecting the triangle onto x2 gives 0 <= x2 <= 1 in x2 alone", {
  p <- project(triangle, eliminate = 1)
  expect_s3_class(p, "tuvex_ieq")
  expect_identical(colnames(p$inequalities), c("x2", "rhs"))
  expect_identical(row_set(p$inequalities), c("-1 0", "1 1"))
  expect_output(print(p), "-x2 <= 0\n  x2  <= 1", fixed = TRUE)
  expect_identical(project(triangle, "x1"), p)
  expect_null(p$valid)
  # raw = TRUE: the rows of the elimination in all variables
  r <- project(triangle, 1, raw = TRUE)
  expect_identical(row_set(r$inequalities), row_set(rbind(c(0, -1, 0), c(0, 1, 1))))
})

test_that("the raw elimination keeps redundant rows, the default drops them", {
  box <- ieq(c("x1 >= 0", "x1 <= 1", "x2 >= 0", "x2 <= 1", "x3 >= 0", "x1 + x2 + x3 <= 2"))
  r <- project(box, c("x3", "x2"), raw = TRUE)
  # 0 <= x1 <= 1, and the elimination keeps x1 <= 2, which it cannot tell redundant
  expect_identical(row_set(r$inequalities), c("-1 0 0 0", "1 0 0 1", "1 0 0 2"))
  p <- project(box, c("x3", "x2"))
  expect_identical(row_set(p$inequalities), c("-1 0", "1 1"))
  expect_identical(colnames(p$inequalities), c("x1", "rhs"))
  # an equation x3 == x1 carries the bound of x3 over to x1
  q <- project(ieq(c("x3 <= 1", "x3 == x1", "x1 >= -1")), 3)
  expect_identical(row_set(q$inequalities), c("-1 0 1", "1 0 1"))
})

test_that("equations, implicit equalities and infeasibility of the projection", {
  # x1 = 1 - x2 and x3 = 1 leave x2 = 0 as an implicit equality
  p <- project(ieq(c("x1 + x2 == 1", "x1 >= 0", "x2 >= 0", "x3 >= 0", "x3 <= x1", "x1 + x2 + x3 == 2")), 1)
  expect_identical(colnames(p$equations), c("x2", "x3", "rhs"))
  expect_identical(row_set(p$equations), c("0 1 1", "1 0 0"))
  expect_identical(nrow(p$inequalities), 0L)
  # a projection whose system has no solution
  expect_message(q <- project(ieq(c("x1 + x2 <= 0", "x1 >= 1", "x2 >= 1", "x3 >= 0")), 1),
                 "^the system has no solution")
  expect_identical(q$inequalities, matrix(c("0", "0", "-1"), 1, dimnames = list(NULL, c("x2", "x3", "rhs"))))
})

test_that("the projection is the polyhedron of the projected vertices and rays", {
  # facets() of the projected generators is an independent route to the same facets
  cases <- list(
    list(points = rbind(2 * diag(4), -2 * diag(4), c(1, 1, 1, 1)), eliminate = c(2, 4)),
    list(points = withr::with_seed(7, matrix(sample(-3:3, 48, TRUE), ncol = 4)), eliminate = c(3, 4)),
    list(points = withr::with_seed(8, matrix(sample(-2:2, 45, TRUE), ncol = 3)), eliminate = 1),
    list(points = withr::with_seed(9, matrix(sample(-2:2, 50, TRUE), ncol = 5)), eliminate = c(5, 1, 3))
  )
  for (case in cases) {
    system <- facets(poi(case$points))
    p <- project(system, case$eliminate)
    v <- vertices(system, long = TRUE)
    kept <- setdiff(seq_len(ncol(case$points)), case$eliminate)
    expected <- facets(poi(v$conv[, kept, drop = FALSE]))
    label <- paste("eliminating", paste(case$eliminate, collapse = " "))
    expect_identical(row_set(p$inequalities), row_set(expected$inequalities), label = label)
    expect_identical(nrow(p$equations), nrow(expected$equations), label = label)
    expect_identical(colnames(p$inequalities), c(paste0("x", kept), "rhs"), label = label)
  }
  # unbounded: x1 >= |x2|, x1 >= |x3|, projected onto (x1, x2)
  cone <- ieq(c("x1 >= x2", "x1 >= -x2", "x1 >= x3", "x1 >= -x3", "x1 + x2 + x3 >= 1"))
  p <- project(cone, 3)
  v <- vertices(cone)
  expected <- facets(poi(v$conv[, 1:2], v$cone[, 1:2]))
  expect_identical(row_set(p$inequalities), row_set(expected$inequalities))
})

test_that("a projection is plottable and can be projected again by its variable names", {
  solid <- ieq(c("x1 >= 0", "x1 <= 2", "x2 >= 0", "x2 <= 2", "x3 >= 0", "x3 <= 2", "x4 >= 0",
                 "x1 + x2 + x3 + x4 <= 4"))
  p <- project(solid, c(1, 3))
  expect_identical(colnames(p$inequalities), c("x2", "x4", "rhs"))
  pdf(NULL)
  on.exit(dev.off())
  expect_silent(plot(p))
  q <- project(p, "x4")
  expect_identical(colnames(q$inequalities), c("x2", "rhs"))
  expect_identical(row_set(q$inequalities), c("-1 0", "1 2"))
})

test_that("a file's own elimination order is used unless `eliminate` is given", {
  local_workdir()
  write_input("t.ieq", "DIM = 2", "ELIMINATION_ORDER", "(order) 0 1", "INEQUALITIES_SECTION",
              "x1 >= 0", "x2 >= 0", "x1 + x2 <= 1", "END")
  expect_identical(row_set(project("t.ieq", raw = TRUE)$inequalities), row_set(rbind(c(-1, 0, 0), c(1, 0, 1))))
  p <- project("t.ieq")
  expect_identical(colnames(p$inequalities), c("x1", "rhs"))
  expect_identical(row_set(p$inequalities), c("-1 0", "1 1"))
  expect_identical(project("t.ieq", 1), project(triangle, 1))
  write_input("plain.ieq", "DIM = 2", "INEQUALITIES_SECTION", "x1 >= 0", "END")
  expect_error(project("plain.ieq"), "Need 'ELIMINATION_ORDER' to eliminate variables", fixed = TRUE)
})

test_that("project() names the argument that is wrong", {
  cases <- list(
    list(quote(project(triangle)), "`eliminate` is missing"),
    list(quote(project(triangle, 3)), "`eliminate` must name variables of the system: numbers 1 to 2 or names x1 to x2"),
    list(quote(project(triangle, "y1")), "`eliminate` must name variables"),
    list(quote(project(triangle, 1.5)), "`eliminate` must name variables"),
    list(quote(project(triangle, c(1, 1))), "`eliminate` names variable 1 twice"),
    list(quote(project(triangle, 1, raw = NA)), "`raw` must be TRUE or FALSE"),
    list(quote(project(triangle, 1:2)), "every variable is eliminated"),
    list(quote(project(poi(1), 1)), "`x` must be a system")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
  # all variables eliminated is fine for the raw rows
  expect_identical(dim(project(triangle, 1:2, raw = TRUE)$inequalities), c(0L, 3L))
})
