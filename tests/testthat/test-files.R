test_that("point sets round-trip exactly through .poi files", {
  local_workdir()
  p <- poi(conv = rbind(c(0, "-1/3", 2), c("7/2", 1, -5)), cone = rbind(c(1, 0, 0), c(0, "-2/9", 1)))
  expect_identical(write_poi(p, "p.poi"), "p.poi")
  expect_identical(readLines("p.poi"), c("DIM = 3", "CONV_SECTION", "0 -1/3 2", "7/2 1 -5",
                                         "CONE_SECTION", "1 0 0", "0 -2/9 1", "END"))
  expect_identical(readLines("p.poi"), format(p))
  expect_identical(read_poi("p.poi"), p)
  # only conv-points, or only cone-points
  for (q in list(poi(rbind(1:2)), poi(cone = rbind(c(1, 1), c("1/2", 0))))) {
    write_poi(q, "q.poi")
    expect_identical(read_poi("q.poi"), q)
  }
})

test_that("systems round-trip exactly through .ieq files", {
  local_workdir()
  s <- ieq(rbind(c(-1, 0, 0), c("2/3", -1, "-5/4"), c(0, 0, 1)), equations = c(1, 1, 3),
           valid = c("1/2", -7))
  write_ieq(s, "s.ieq")
  expect_identical(readLines("s.ieq"), c("DIM = 2", "VALID", "1/2 -7", "INEQUALITIES_SECTION",
                                         "x1 + x2 == 3", "-x1 <= 0",
                                         "2/3 x1 - x2 <= -5/4", "0 <= 1", "END"))
  expect_identical(read_ieq("s.ieq"), s)
  write_ieq(ieq(equations = c(1, 0, 2)), "e.ieq")
  expect_identical(read_ieq("e.ieq"), ieq(equations = c(1, 0, 2)))
  # lines are written as the system they stand for
  write_ieq(c("x1 >= 0", "x2 <= 1"), "l.ieq")
  expect_identical(read_ieq("l.ieq"), ieq(rbind(c(-1, 0, 0), c(0, 1, 1))))
})

test_that("files written by hand are read with their labels, comments and fractions", {
  local_workdir()
  write_input("h.poi", "DIM = 2", "COMMENT two points", "CONE_SECTION", "(r) 0 1",
              "CONV_SECTION", "2/4 3 # reduced on reading", "END")
  expect_identical(read_poi("h.poi"), poi(conv = c("1/2", 3), cone = c(0, 1)))
  write_input("h.ieq", "DIM = 2", "INEQUALITIES_SECTION", "2 <= x1", "ELIMINATION_ORDER", "1 0", "END")
  expect_identical(read_ieq("h.ieq"), ieq(c(-1, 0, -2)))
})

test_that("file functions name the argument that is wrong, and the reader names the line", {
  local_workdir()
  write_input("bad.poi", "DIM = 2", "CONV_SECTION", "1 2 3", "END")
  dir.create("dir.poi")
  cases <- list(
    list(quote(read_poi("p.ieq")), "`file`: p.ieq is not a .poi file"),
    list(quote(read_poi("p.txt")), "`file`: p.txt is not a .poi file (the name must end in .poi)"),
    list(quote(read_poi("dir.poi")), "`file`: dir.poi is a directory, not a .poi file"),
    list(quote(facets("foo.txt")), "`x`: foo.txt is not a .poi file (the name must end in .poi)"),
    list(quote(vertices("none.ieq")), "`x`: file none.ieq does not exist"),
    list(quote(sort_rows("s.txt")), "`x`: s.txt is not a .poi or .ieq file"),
    list(quote(read_ieq(3)), "`file` must be the name of a .ieq file"),
    list(quote(read_poi("none.poi")), "`file`: file none.poi does not exist"),
    list(quote(read_poi("bad.poi")), "bad.poi, line 3 : dimension error"),
    list(quote(write_poi(poi(1), NA)), "`file` must be a file name"),
    list(quote(write_poi(ieq(c(1, 1)), "x.poi")), "`x` must be a point set"),
    list(quote(write_ieq(poi(1), "x.ieq")), "`x` must be a system"),
    list(quote(write_poi(rbind(c(1, NA)), "x.poi")), "`x`, row 1, column 2: NA is not a number")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
  expect_false(file.exists("x.poi"))
})

test_that("objects of any width go through the library; the working directory stays as it was", {
  local_workdir()
  # rows far longer than a line of a hand-written file may be
  wide <- poi(rbind(rep(1, 400), rep("-123456/7", 400), rep(2, 400)))
  expect_identical(hull_dimension(wide)$dimension, 1L)  # three points on the diagonal
  s <- ieq(rbind(c(rep(c(12, -3), 75), 1)))
  expect_gt(max(nchar(format(s))), 998)
  expect_identical(read_ieq(write_ieq(s, "s.ieq")), s)
  expect_identical(dir(), "s.ieq")
  expect_identical(read_poi(write_poi(poi(c(1, 2^80)), "b.poi")), poi(c(1, 2^80)))
})
