triangle <- ieq(c("x1 >= 0", "x2 >= 0", "x1 + x2 <= 1"))

test_that("projecting the triangle onto x2 gives 0 <= x2 <= 1", {
  p <- project(triangle, eliminate = 1)
  expect_s3_class(p, "tuvex_ieq")
  expect_identical(row_set(p$inequalities), row_set(rbind(c(0, -1, 0), c(0, 1, 1))))
  expect_identical(project(triangle, "x1"), p)
  expect_null(p$valid)
})

test_that("variables are eliminated in the order given, equations first", {
  box <- ieq(c("x1 >= 0", "x1 <= 1", "x2 >= 0", "x2 <= 1", "x3 >= 0", "x1 + x2 + x3 <= 2"))
  p <- project(box, c("x3", "x2"))
  # 0 <= x1 <= 1, and the elimination may keep rows it cannot tell redundant
  # (here x1 <= 2): each holds at both ends of the interval
  expect_true(all(c("-1 0 0 0", "1 0 0 1") %in% row_set(p$inequalities)))
  ie <- matrix(as.numeric(p$inequalities), nrow(p$inequalities))
  expect_true(all(ie[, 1] %o% c(0, 1) <= ie[, 4]))
  # an equation x3 == x1 carries the bound of x3 over to x1
  q <- project(ieq(c("x3 <= 1", "x3 == x1", "x1 >= -1")), 3)
  expect_true("1 0 0 1" %in% row_set(q$inequalities))
})

test_that("a file's own elimination order is used unless `eliminate` is given", {
  local_workdir()
  write_input("t.ieq", "DIM = 2", "ELIMINATION_ORDER", "0 1", "INEQUALITIES_SECTION",
              "x1 >= 0", "x2 >= 0", "x1 + x2 <= 1", "END")
  expect_identical(row_set(project("t.ieq")$inequalities), row_set(rbind(c(-1, 0, 0), c(1, 0, 1))))
  expect_identical(project("t.ieq", 1), project(triangle, 1))
  write_input("plain.ieq", "DIM = 2", "INEQUALITIES_SECTION", "x1 >= 0", "END")
  expect_error(project("plain.ieq"), "Need 'ELIMINATION_ORDER' to eliminate variables", fixed = TRUE)
})

test_that("project() names the argument that is wrong", {
  cases <- list(
    list(quote(project(triangle)), "`eliminate` is missing"),
    list(quote(project(triangle, 3)), "`eliminate` must name variables of the system: numbers 1 to 2"),
    list(quote(project(triangle, "y1")), "`eliminate` must name variables"),
    list(quote(project(triangle, 1.5)), "`eliminate` must name variables"),
    list(quote(project(triangle, c(1, 1))), "`eliminate` names variable 1 twice"),
    list(quote(project(poi(1), 1)), "`x` must be a system")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
})
