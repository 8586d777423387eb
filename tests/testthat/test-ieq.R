square_rows <- rbind(c(-1, 0, 0), c(1, 0, 1), c(0, -1, 0), c(0, 1, 1))

test_that("ieq() takes rows [a | b] of inequalities and equations and a valid point", {
  s <- ieq(square_rows, equations = c(1, -1, 0), valid = c("1/2", "2/4"))
  expect_s3_class(s, "tuvex_ieq")
  expect_identical(s$inequalities, matrix(as.character(square_rows), 4))
  expect_identical(s$equations, matrix(c("1", "-1", "0"), 1))
  expect_identical(s$valid, c("1/2", "1/2"))
  # the origin is the valid point the library assumes, so it is not stored
  expect_null(ieq(square_rows, valid = c(0, 0))$valid)
  expect_identical(ieq(equations = c(1, 1, 1))$inequalities, matrix(character(), 0, 3))
  expect_identical(ieq(valid = 1:3)$equations, matrix(character(), 0, 4))
})

test_that("format gives the lines of the system's file, which read back whole", {
  s <- ieq(rbind(c(-1, 0, 0, 0), c("2/3", -1, 0, "-5/4"), c(0, 0, 0, 1)), equations = c(1, 1, 0, 3),
           valid = c(1, 2, 0))
  expect_identical(format(s), c("DIM = 3", "VALID", "1 2 0", "INEQUALITIES_SECTION", "x1 + x2 == 3",
                                "-x1 <= 0", "2/3 x1 - x2 <= -5/4", "0 <= 1", "END"))
  # the third variable, in no row, and the valid point come back
  expect_identical(ieq(format(s)), s)
  expect_identical(ieq(paste(format(s), collapse = "\n")), s)
  expect_error(ieq(format(poi(1:2))), "`inequalities` holds the lines of a .poi file: use poi()", fixed = TRUE)
  expect_error(ieq(c("DIM = 1", "INEQUALITIES_SECTION", "x2 <= 1", "END")),
               "`inequalities`, line 3: only variable names x1,...,xdim allowed", fixed = TRUE)
})

test_that("print shows a header, the first rows and how many more there are", {
  expect_output(print(ieq(square_rows, valid = c(1, 1))),
                "<tuvex_ieq> 0 equations and 4 inequalities in 2 variables\n  -x1 <= 0\n.*valid point: 1 1")
  expect_output(print(ieq(c(1, 1))), "1 inequality in 1 variable")
  s <- ieq(cbind(diag(12), 1), equations = c(rep(1, 12), 3))
  out <- capture.output(print(s))
  expect_identical(length(out), 12L)
  expect_match(out[2], "^  x1 \\+ x2 \\+ .* == 3$")
  expect_identical(out[12], "... 3 more rows")
  out <- capture.output(print(s, n = 2))
  expect_match(out[3], "^  x1 +<= 1$")
  expect_identical(out[4], "... 11 more rows")
  expect_length(capture.output(print(s, n = Inf)), 14L)
  expect_identical(capture.output(print(ieq(valid = 1:2))),
                   c("<tuvex_ieq> 0 equations and 0 inequalities in 2 variables", "valid point: 1 2 "))
})

test_that("as.matrix gives doubles and as.character exact strings", {
  # a vector of rationals is one row
  s <- ieq(rbind(c("1/4", 1, 2)), equations = c(3, 0, "-1/2"))
  expect_identical(as.matrix(s), matrix(c(0.25, 1, 2), 1))
  expect_identical(as.matrix(s, "equations"), matrix(c(3, 0, -0.5), 1))
  expect_identical(as.character(s, "equations"), matrix(c("3", "0", "-1/2"), 1))
})

test_that("lines in the system's syntax are read by the library's grammar", {
  s <- ieq("x1 + x2 <= 1", "x1 >= 0")
  expect_identical(s$inequalities, matrix(c("1", "-1", "1", "0", "1", "0"), 2))
  expect_identical(nrow(s$equations), 0L)
  s <- ieq(c("(a) 2/3x1 - x3 == 1 # plane", "3 <= x2\n\nx1 + x1 - 3 <= 1"), valid = c(3, 3, 1))
  expect_identical(s$equations, matrix(c("2/3", "0", "-1", "1"), 1))
  expect_identical(s$inequalities, matrix(c("0", "2", "-1", "0", "0", "0", "-3", "4"), 2))
  expect_identical(s$valid, c("3", "3", "1"))
})

test_that("ieq() names the argument or the line that is wrong", {
  cases <- list(
    list(quote(ieq()), "give `inequalities`, `equations` or `valid`"),
    list(quote(ieq(matrix(1:6, 2), equations = 1:4)), "`equations` has 4 columns but the system has 3"),
    list(quote(ieq(matrix(1:6, 2), valid = 1)), "`valid` has 1 coordinates but the system has 2 variables"),
    list(quote(ieq(1)), "a system needs at least one variable"),
    list(quote(ieq(rbind(c(1, "x")))), "`inequalities`, row 1, column 2: \"x\" is not an integer or a fraction p/q"),
    list(quote(ieq(c(1, 1), valid = "1/0")), "`valid`, row 1, column 1: \"1/0\" has a zero denominator"),
    list(quote(ieq(c("x1 <= 1", NA))), "`inequalities`, element 2: NA is not an equation or inequality"),
    list(quote(ieq("x1 <= 1", equations = c("x1 == 0", " "))),
         "`equations`, element 2: an empty string is not an equation or inequality"),
    list(quote(ieq("x1 + x2 <= 1", valid = c(0, 0, 0))),
         "`valid` has 3 coordinates but the lines name variables up to x2 (write a term \"0 x3\""),
    list(quote(ieq(rbind(c(1, 2), c(NaN, 1)))), "`inequalities`, row 2, column 1: NaN is not a number"),
    list(quote(ieq(rbind(c(1, 2)), equations = rbind(c(1, -Inf)))),
         "`equations`, row 1, column 2: -Inf is not a finite number"),
    list(quote(ieq("x1 <= 1", equations = c(1, 1))), "either as lines such as \"x1 + x2 <= 1\" or as matrices"),
    list(quote(ieq("x1 + 2")), "line \"x1 + 2\" is not an equation or inequality"),
    list(quote(ieq(c("x1 <= 1", "END"))), "line \"END\" is not an equation or inequality"),
    list(quote(ieq("1 <= 2")), "the lines name no variable x1, x2, ...")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
})

test_that("errors of the grammar name the user's line", {
  expect_error(ieq(c("x1 <= 1", "x1 <= 1 <= 2")), "`inequalities`, line \"x1 <= 1 <= 2\": invalid format",
               fixed = TRUE)
  expect_error(ieq("x1 <= 1/-2"), "line \"x1 <= 1/-2\": invalid denominator", fixed = TRUE)
  expect_identical(ieq("x1 + 0 x3 <= 1", valid = 1:3), ieq(c(1, 0, 0, 1), valid = 1:3))
  # a line is read without its blanks, so only its other characters count
  spaced <- paste(paste0("3 x", 1:150, collapse = "   +   "), "   <=   1")
  expect_identical(ieq(spaced), ieq(c(rep(3, 150), 1)))
  # lines of any length
  dense <- paste(paste0("123 x", 1:150, collapse = " + "), "<= 1")
  expect_identical(ieq(dense), ieq(c(rep(123, 150), 1)))
})
