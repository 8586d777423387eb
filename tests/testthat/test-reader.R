# Reading .poi and .ieq files, through the read-back mode (-R).

readback <- function(file, options = "-R") {
  out <- NULL
  capture.output(out <- tuvex_call(file, options))  # the point builder's debug lines
  out
}

error_text <- function(expr) tryCatch({ expr; "" }, error = conditionMessage)

# Writes bytes as they are (no newline added), for line ends and binary content.
write_bytes <- function(name, ...) {
  writeBin(c(...), name)
  invisible(name)
}

# Expected list: a rational matrix as its numerator and denominator matrices.
num_den <- function(num, den = NULL, ncol) {
  num <- matrix(as.integer(num), ncol = ncol, byrow = TRUE)
  den <- if (is.null(den)) num * 0L + 1L else matrix(as.integer(den), ncol = ncol, byrow = TRUE)
  list(num, den)
}

test_that("every format error names the file and the physical line, in R and in the log", {
  local_workdir()
  long <- strrep("1", 999)
  cases <- list(
    # name, lines of the file, expected message
    list("a.poi", c("", "CONV_SECTION", "1 2"), "a.poi, line 2 : dimension error"),
    list("a.poi", c("DIM = 0", "END"), "a.poi, line 1 : dimension error"),
    list("a.poi", c("DIM=-2", "END"), "a.poi, line 1 : dimension error"),
    list("a.poi", c("DIM=two", "END"), "a.poi, line 1 : dimension error"),
    list("a.poi", c("DIM=3x", "END"), "a.poi, line 1 : dimension error"),
    list("a.poi", c("DIM=", "END"), "a.poi, line 1 : dimension error"),
    list("a.poi", c("dim = 3", "END"), "a.poi, line 1 : dimension error"),
    list("a.poi", c("DIM=99999999999", "END"), "a.poi, line 1 : number out of range"),
    list("a.poi", c("DIM=2147483647", "END"), "allocation of new space failed"),
    list("a.poi", c("DIM=3000000", "END"), "allocation of new space failed"),
    list("a.poi", c("DIM=2", "CONV_SECTION", "", "2147483648 0", "END"), "a.poi, line 4 : number out of range"),
    list("a.poi", c("DIM=2", "CONV_SECTION", "1 -2147483648", "END"), "a.poi, line 3 : number out of range"),
    list("a.poi", c("DIM=2", "CONE_SECTION", "1 2/99999999999", "END"), "a.poi, line 3 : number out of range"),
    list("a.ieq", c("DIM=2", "INEQUALITIES_SECTION", "x1 <= 4294967297", "END"), "a.ieq, line 3 : number out of range"),
    list("a.ieq", c("DIM=2", "ELIMINATION_ORDER", "1 2147483648", "END"), "a.ieq, line 3 : number out of range"),
    list("a.ieq", c("DIM=2", "LOWER_BOUNDS", "-2147483648 0", "END"), "a.ieq, line 3 : number out of range"),
    list("a.poi", c("DIM=2", "CONV_SECTION", "1 2", "BLOCK", "END"), "a.poi, line 4 : invalid format"),
    list("a.poi", c("DIM=2", "CONV_SECTION", "1 2", "CONV_SECTION", "3 4", "END"), "a.poi, line 4 : invalid format"),
    list("a.poi", c("DIM=2", "INEQUALITIES_SECTION", "x1 <= 1", "END"), "a.poi, line 2 : invalid format"),
    list("a.poi", c("DIM=2", "VALID", "1 1", "END"), "a.poi, line 2 : invalid format"),
    list("a.ieq", c("DIM=2", "CONV_SECTION", "1 1", "END"), "a.ieq, line 2 : invalid format"),
    list("a.ieq", c("DIM=2", "VALID", "1 1", "VALID", "1 1", "END"), "a.ieq, line 4 : invalid format"),
    list("a.ieq", c("DIM=2", "ELIMINATION_ORDER", "1 2", "ELIMINATION_ORDER", "2 1", "END"),
         "a.ieq, line 4 : invalid format"),
    list("a.ieq", c("DIM=2", "VALID", "END"), "a.ieq, line 3 : invalid format"),
    list("a.poi", c("DIM=2", "CONV_SECTION", "1 2", "END # done"), "a.poi, line 4 : invalid format"),
    list("a.poi", c("DIM=2", "CONV_SECTION", "1 2", "x1 2", "END"), "a.poi, line 4 : invalid format"),
    list("a.ieq", c("DIM=2", "VALID", "x 1", "END"), "a.ieq, line 3 : invalid format"),
    list("a.ieq", c("DIM=2", "INEQUALITIES_SECTION", "x1 <= 1", "", "x1 + x2", "END"),
         "a.ieq, line 5 : invalid format"),
    list("a.ieq", c("DIM=2", "INEQUALITIES_SECTION", "x1 <= 1 <= 2", "END"), "a.ieq, line 3 : invalid format"),
    list("a.ieq", c("DIM=2", "INEQUALITIES_SECTION", "x1 < 1", "END"), "a.ieq, line 3 : invalid format"),
    list("a.ieq", c("DIM=2", "INEQUALITIES_SECTION", ">= x1", "END"), "a.ieq, line 3 : invalid format"),
    list("a.ieq", c("DIM=2", "INEQUALITIES_SECTION", "1/0 x1 <= 1", "END"), "a.ieq, line 3 : invalid denominator"),
    list("a.ieq", c("DIM=2", "INEQUALITIES_SECTION", "x1 <= 1/-2", "END"), "a.ieq, line 3 : invalid denominator"),
    list("a.ieq", c("DIM=2", "INEQUALITIES_SECTION", "x3 <= 1", "END"),
         "a.ieq, line 3 : only variable names x1,...,xdim allowed"),
    list("a.ieq", c("DIM=2", "INEQUALITIES_SECTION", "2147483647 x1 + 2147483647 x1 <= 1", "END"),
         "Arithmetic overflow - try again with long integer arithmetic (`-l' option)"),
    list("a.poi", c("DIM=2", "CONV_SECTION", "(7) 1 2/4 3", "END"), "a.poi, line 3 : dimension error"),
    list("a.poi", c("DIM=3", "CONV_SECTION", "1 2", "END"), "a.poi, line 3 : invalid format of input file "),
    list("a.poi", c("DIM=3", "CONV_SECTION", "1 2 3 ; 4", "END"), "a.poi, line 3 : invalid format of input file "),
    list("a.poi", c("DIM=2", "CONV_SECTION", "1/0 2", "END"), "a.poi, line 3 : invalid denominator"),
    list("a.poi", c("DIM=2", "CONV_SECTION", "(7 1 2", "END"), "a.poi, line 3 : unexpected end of line"),
    list("a.ieq", c("DIM=2", "ELIMINATION_ORDER", "1 2/3", "END"), "a.ieq, line 3 : invalid format of input file "),
    list("a.poi", c("DIM=2", "CONV_SECTION", long, "END"), "a.poi, line 3 : line too long "),
    list("a.poi", c("DIM=2", "COMMENT", long, "END"), "a.poi, line 3 : line too long "),
    list("a.poi", c("DIM=2", "CONV_SECTION", "1 2", ""), "a.poi, line 5: invalid format"),
    list("a.poi", c("DIM=2", "COMMENT", "CONV_SECTION", "1 2"), "a.poi, line 5: invalid format")
  )
  for (case in cases) {
    write_input(case[[1]], case[[2]])
    label <- paste(case[[2]], collapse = " | ")
    expect_identical(error_text(readback(case[[1]])), case[[3]], label = label)
    expect_identical(last_log_line(), case[[3]], label = label)
  }
  expect_identical(error_text(readback("missing.poi")), "missing.poi : no such file")
  expect_identical(last_log_line(), "missing.poi : no such file")
})

test_that("files that end badly or hold bytes that are not text fail cleanly", {
  local_workdir()
  cases <- list(
    list(charToRaw(""), "b.poi, line 1: invalid format"),
    list(charToRaw("DIM=1\nCONV_SECTION\n1\nEND"), "b.poi, line 4: invalid format"),
    list(c(charToRaw("DIM=1\nCONV_SECTION\n1"), as.raw(0), charToRaw(" 2\nEND\n")), "b.poi, line 3 : invalid format"),
    list(c(charToRaw("DIM=1\nCOMMENT\n"), as.raw(0), charToRaw("\nEND\n")), "b.poi, line 3 : invalid format"),
    list(c(charToRaw("DIM=1\n"), as.raw(c(0xff, 0xfe, 0x80, 0x0a)), charToRaw("END\n")), "b.poi, line 2 : invalid format"),
    list(as.raw(c(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a)), "b.poi, line 1 : dimension error"),
    list(as.raw(rep(0xee, 5000)), "b.poi, line 1 : line too long ")
  )
  for (case in cases) {
    write_bytes("b.poi", case[[1]])
    expect_identical(error_text(readback("b.poi")), case[[2]], label = case[[2]])
    expect_identical(last_log_line(), case[[2]], label = case[[2]])
  }
  dir.create("d.poi")
  expect_identical(error_text(readback("d.poi")), "d.poi, line 1: invalid format")
})

test_that("read-back of a point file returns its points as written, split by kind", {
  local_workdir()
  use_fixture("mixed.poi")
  out <- NULL
  said <- capture.output(out <- tuvex_call("mixed.poi", "-R"))
  expect_identical(said, c("Debug: Speicher alloziieren: ", "2 Cone Points ", "3 Conv Points ", ""))
  expect_identical(out[[1]], 1L)
  expect_identical(out[2:3], num_den(c(1, 0, 0,  -1, 2, 0), c(1, 1, 1,  1, 4, 1), ncol = 3))
  expect_identical(out[4:5], num_den(c(0, 0, 0,  1, 0, 0,  3, 6, 0), c(1, 1, 1,  1, 1, 1,  1, 9, 1), ncol = 3))
  expect_null(out[[6]])
  expect_length(out, 6)
  expect_match(log_text(), paste0("input file mixed.poi o.k.\ndimension              :    3 \n",
                                  "number of cone-points  :    2 \nnumber of conv-points  :    3 \n"), fixed = TRUE)
})

test_that("point files without one kind, or without points, leave those elements NULL", {
  local_workdir()
  write_input("conv.poi", "DIM=2", "CONV_SECTION", "1 2", "END")
  expect_identical(readback("conv.poi"), list(1L, NULL, NULL, matrix(1:2, 1), matrix(c(1L, 1L), 1), NULL))
  write_input("cone.poi", "DIM=2", "CONE_SECTION", "1 2", "CONV_SECTION", "END")
  expect_identical(readback("cone.poi"), list(1L, matrix(1:2, 1), matrix(c(1L, 1L), 1), NULL, NULL, NULL))
  write_input("none.poi", "DIM=2", "END")
  expect_identical(readback("none.poi"), list(1L, NULL, NULL, NULL, NULL, NULL))
})

test_that("keyword lines ignore blanks, labels and CR-LF line ends; lines of 998 characters pass", {
  local_workdir()
  write_bytes("crlf.poi", charToRaw("D I M = 2\r\n(first) CONV _SECTION\r\n \r\n1 2\r\n3 4 # c\r\n(x) END\r\n"))
  expect_identical(readback("crlf.poi")[4:5], num_den(c(1, 2, 3, 4), ncol = 2))
  padded <- paste0("5 6", strrep(" ", 995))
  expect_identical(nchar(padded), 998L)
  write_input("wide.poi", "DIM=2", "COMMENT", strrep("c", 998), "CONV_SECTION", padded, "END")
  expect_identical(readback("wide.poi")[4:5], num_den(c(5, 6), ncol = 2))
})

test_that("comments end only at a keyword that can still open a section", {
  local_workdir()
  # the CONV_SECTION inside the comment was read already: it is skipped with the comment
  write_input("c.poi", "DIM=1", "CONV_SECTION", "1", "COMMENT the rest", "CONV_SECTION", "7", "CONE_SECTION",
              "2", "END")
  out <- readback("c.poi")
  expect_identical(out[2:5], c(num_den(2, ncol = 1), num_den(1, ncol = 1)))
  # a comment line holding free text, an unclosed label and a number is skipped
  write_input("d.ieq", "DIM=1", "COMMENT", "(not a label", "x1 <= 5", "VALID", "3", "INEQUALITIES_SECTION",
              "x1 <= 2", "END")
  out <- readback("d.ieq")
  expect_identical(out[2:3], num_den(0, ncol = 1))  # VALID went with the comment
  expect_identical(out[6:7], num_den(c(1, 2), ncol = 2))
})

test_that("read-back of an inequality file returns reduced rows, the valid point and no incidence", {
  local_workdir()
  use_fixture("system.ieq")
  out <- readback("system.ieq")
  expect_length(out, 8)
  expect_identical(out[[1]], 0L)
  expect_identical(out[2:3], num_den(c(2, 1), c(4, 1), ncol = 2))  # VALID as written
  expect_identical(out[4:5], num_den(c(1, -1, 0,  2, 0, 4), ncol = 3))
  expect_identical(out[6:7], num_den(c(1, 1, 3,  -1, 0, -2,  -1, 0, -2,  1, 0, 0,  1, -1, -1),
                                     c(1, 1, 1,  1, 1, 1,  1, 1, 1,  1, 1, 1,  2, 3, 3), ncol = 3))
  expect_null(out[[8]])
  expect_match(log_text(), paste0("input file system.ieq o.k.\ndimension              :    2 \n",
                                  "number of equations    :    2 \nnumber of inequalities :    5 \n"), fixed = TRUE)
  # -TR reads back as well, and takes no VALID request: the same list
  expect_identical(readback("system.ieq", "-TR"), out)
})

test_that("an inequality file without equations or VALID gives 0-row equations and the origin", {
  local_workdir()
  write_input("s.ieq", "DIM=3", "INEQUALITIES_SECTION", "x1 + x3 <= 1", "END")
  out <- readback("s.ieq")
  expect_identical(out[2:3], num_den(c(0, 0, 0), ncol = 3))
  expect_identical(out[4:5], list(matrix(integer(), 0, 4), matrix(integer(), 0, 4)))
  expect_identical(out[6:7], num_den(c(1, 0, 1, 1), ncol = 4))
  write_input("e.ieq", "DIM=2", "END")
  out <- readback("e.ieq")
  expect_identical(out[4:7], rep(list(matrix(integer(), 0, 3)), 4))
})

test_that("the dimension of an earlier call is never reused", {
  local_workdir()
  write_input("three.poi", "DIM=3", "CONV_SECTION", "1 2 3", "END")
  readback("three.poi")
  write_input("nodim.poi", "CONV_SECTION", "1 2 3", "END")
  expect_identical(error_text(readback("nodim.poi")), "nodim.poi, line 1 : dimension error")
})

test_that("the dispatch checks the mode against the file kind", {
  local_workdir()
  write_input("p.poi", "DIM=1", "CONV_SECTION", "1", "END")
  write_input("q.ieq", "DIM=1", "INEQUALITIES_SECTION", "x1 <= 1", "END")
  expect_identical(error_text(tuvex_call("q.ieq", "-D")), "invalid format of command line")
  expect_identical(error_text(tuvex_call("p.poi", "-F")), "invalid format of command line")
  expect_identical(error_text(tuvex_call("-T", "-T")), "invalid format of command line")
  # -S with an inequality file names the sorted output before anything is read
  try(tuvex_call("q.ieq", "-S"), silent = TRUE)
  expect_match(log_text(), "log for -nothing -S q.ieq \n\noutfname = q.ieq.ieq\n", fixed = TRUE)
})
