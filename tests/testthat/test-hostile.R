# Hostile input files through every mode that reads them: each gives a clean
# R error naming the file and line (also the last line of the log), or the
# result of a plain file that means the same.

# Bytes of a file whose lines end in "\n" (eol chooses another ending).
file_bytes <- function(lines, eol = "\n") charToRaw(paste0(lines, eol, collapse = ""))

# Outcome of one call: the result, or "error: " and the message with the
# file names replaced by placeholders (so plain and hostile variants compare).
call_outcome <- function(file, option, file2 = NULL) {
  value <- NULL
  err <- tryCatch({ capture.output(value <- tuvex_call(file, option, file2)); NULL },
                  error = conditionMessage)
  if (is.null(err)) return(value)
  for (name in c(file, file2)) err <- gsub(name, "<file>", err, fixed = TRUE)
  paste("error:", err)
}

# The call of a mode on one file (NULL when the mode does not take the file's
# kind), with a partner file of the other kind for the validity tools.
mode_call <- function(mode, file) {
  ieq <- endsWith(file, ".ieq")
  switch(mode,
         "-P" =, "-I" =, "-Iv" =, "-C" =
           if (ieq) list(file, mode, "partner.poi") else list("partner.ieq", mode, file),
         "-V" = if (ieq) list(file, mode, "partner.poi"),
         "-D" = if (!ieq) list(file, mode),
         "-F" =, "-Fl" = if (ieq) list(file, mode),
         list(file, mode))
}

all_modes <- c("-R", "-S", "-D", "-T", "-Tv", "-Tl", "-F", "-Fl", "-P", "-I", "-Iv", "-C", "-V")
# with l the file interface reads numbers of any size
strict_modes <- setdiff(all_modes, c("-Tl", "-Fl"))

test_that("hostile files give a clean error naming file and line, or the plain file's result", {
  local_workdir()
  write_input("partner.ieq", "DIM=2", "LOWER_BOUNDS", "0 0", "UPPER_BOUNDS", "2 2", "INEQUALITIES_SECTION",
              "-x1 <= 0", "-x2 <= 0", "x1 + x2 <= 2", "END")
  write_input("partner.poi", "DIM=2", "CONV_SECTION", "0 0", "2 0", "0 2", "1 1", "CONE_SECTION", "1 1", "END")

  square <- c("DIM=2", "CONV_SECTION", "0 0", "1 0", "0 1", "1 1", "END")
  system <- c("DIM=2", "INEQUALITIES_SECTION", "-x1 <= 0", "-x2 <= 0", "x1 + x2 <= 1", "END")
  rows <- 100000
  many <- c("DIM=2", "CONV_SECTION", sprintf("%d %d", seq_len(rows) %% 7, seq_len(rows) %% 5), "END")
  wide <- paste0("1 2", strrep(" ", 995))  # 998 characters before the newline
  cases <- list(
    # name, bytes, and the error message or the lines of the plain file meaning the same
    list("e.poi", raw(0), error = "e.poi, line 1: invalid format"),
    list("e.ieq", raw(0), error = "e.ieq, line 1: invalid format"),
    list("g.poi", as.raw(c(0x7f, 0x45, 0x4c, 0x46, 0x02, 0x01, 0x01, 0x00, 0x0a, 0xff)),
         error = "g.poi, line 1 : invalid format"),
    list("g.ieq", as.raw(c(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a)), error = "g.ieq, line 1 : dimension error"),
    list("g.poi", as.raw(rep(c(0x31, 0x20), 3000)), error = "g.poi, line 1 : line too long "),
    list("z.poi", file_bytes(c("DIM=0", "CONV_SECTION", "END")), error = "z.poi, line 1 : dimension error"),
    list("n.ieq", file_bytes(c("DIM=-3", "INEQUALITIES_SECTION", "x1 <= 1", "END")),
         error = "n.ieq, line 1 : dimension error"),
    list("h.poi", file_bytes(c("DIM=2147483647", "CONV_SECTION", "1", "END")), error = "allocation of new space failed"),
    list("h.ieq", file_bytes(c("DIM=4294967298", "INEQUALITIES_SECTION", "x1 <= 1", "END")),
         error = "h.ieq, line 1 : number out of range"),
    list("t.poi", file_bytes(c("DIM=2", "CONV_SECTION", paste(1:250, collapse = " "), "END")),
         error = "t.poi, line 3 : dimension error"),
    list("t.ieq", file_bytes(c("DIM=2", "VALID", "1 2 3", "INEQUALITIES_SECTION", "x1 <= 1", "END")),
         error = "t.ieq, line 3 : dimension error"),
    list("b.poi", file_bytes(c("DIM=2", "CONV_SECTION", "1 2", "4294967296 1", "END")),
         error = "b.poi, line 4 : number out of range", modes = strict_modes),
    list("b.ieq", file_bytes(c("DIM=2", "INEQUALITIES_SECTION", "x1 <= 1", "-2147483648 x2 <= 1", "END")),
         error = "b.ieq, line 4 : number out of range", modes = strict_modes),
    list("b.ieq", file_bytes(c("DIM=2", "INEQUALITIES_SECTION", "2147483647 x1 + 2147483647 x1 <= 1", "END")),
         error = "Arithmetic overflow - try again with long integer arithmetic (`-l' option)", modes = strict_modes),
    list("d.poi", file_bytes(c("DIM=2", "CONE_SECTION", "1 1/0", "END")), error = "d.poi, line 3 : invalid denominator"),
    list("d.poi", file_bytes(c("DIM=2", "CONV_SECTION", "1/-3 1", "END")), error = "d.poi, line 3 : invalid denominator"),
    list("d.ieq", file_bytes(c("DIM=2", "INEQUALITIES_SECTION", "x1 <= 2/0", "END")),
         error = "d.ieq, line 3 : invalid denominator"),
    list("d.ieq", file_bytes(c("DIM=2", "VALID", "1/-1 0", "INEQUALITIES_SECTION", "x1 <= 1", "END")),
         error = "d.ieq, line 3 : invalid denominator"),
    list("l.poi", file_bytes(c("DIM=2", "COMMENT", strrep("c", 998), "CONV_SECTION", wide, "0 0", "1 0", "END")),
         same_as = c("DIM=2", "CONV_SECTION", "1 2", "0 0", "1 0", "END")),
    list("l.poi", file_bytes(c("DIM=2", "CONV_SECTION", paste0(wide, " "), "END")), error = "l.poi, line 3 : line too long "),
    list("l.ieq", file_bytes(c("DIM=2", "INEQUALITIES_SECTION", paste0("x1 <= 1", strrep(" ", 992)), "END")),
         error = "l.ieq, line 3 : line too long "),
    list("c.poi", file_bytes(square, "\r\n"), same_as = square),
    list("c.ieq", file_bytes(system, "\r\n"), same_as = system),
    list("u.poi", c(file_bytes(c("DIM=2", "CONV_SECTION")), charToRaw("1 2"), as.raw(0), file_bytes(c(" 3", "END"))),
         error = "u.poi, line 3 : invalid format"),
    list("u.ieq", c(file_bytes(c("DIM=2", "INEQUALITIES_SECTION", "x1 <= 1")), charToRaw("END"), as.raw(0), as.raw(10)),
         error = "u.ieq, line 4 : invalid format"),
    list("m.poi", file_bytes(square[-length(square)]), error = "m.poi, line 7: invalid format"),
    list("m.ieq", file_bytes(system[-length(system)]), error = "m.ieq, line 6: invalid format"),
    list("m.ieq", charToRaw("DIM=2\nINEQUALITIES_SECTION\nx1 <= 1\nEND"), error = "m.ieq, line 4: invalid format"),
    list("%s%n%x.poi", file_bytes(square), same_as = square),
    list("%s%n%x.ieq", file_bytes(c("DIM=2", "CONV_SECTION")), error = "%s%n%x.ieq, line 2 : invalid format"),
    list("a file %d.poi", file_bytes(square), same_as = square),
    list("a file %d.ieq", file_bytes(c(system[1:3], "x3 <= 1", "END")),
         error = "a file %d.ieq, line 4 : only variable names x1,...,xdim allowed"),
    list("k.poi", file_bytes(many), rows = rows, modes = c("-R", "-S", "-D", "-T", "-P", "-I", "-C")),
    # a system without rows, its inequalities swallowed by a comment
    list("o.ieq", file_bytes(c("DIM=2", "COMMENT x1 <= 1", "INEQUALITIES_SECTION", "x1 <= 1", "ELIMINATION_ORDER", "1 2",
                               "END")), modes = c("-R", "-S", "-T", "-Tl", "-F", "-Fl"))
  )
  missing_name <- "%n%n%s missing.poi"
  for (mode in all_modes) {
    args <- mode_call(mode, missing_name)
    if (!is.null(args)) expect_identical(do.call(call_outcome, args), "error: <file> : no such file", label = mode)
  }
  for (case in cases) {
    name <- case[[1]]
    label <- paste(name, "|", rawToChar(head(case[[2]][case[[2]] != 0], 40)))
    for (mode in if (is.null(case$modes)) all_modes else case$modes) {
      args <- mode_call(mode, name)
      if (is.null(args)) next
      if (!is.null(case$same_as)) {
        plain <- sub("^.*\\.", "plain.", name)
        write_input(plain, case$same_as)
        plain_args <- args
        plain_args[args == name] <- plain
        expected <- do.call(call_outcome, plain_args)
      }
      writeBin(case[[2]], name)
      got <- do.call(call_outcome, args)
      if (!is.null(case$error)) {
        expect_identical(got, paste("error:", gsub(name, "<file>", case$error, fixed = TRUE)), label = paste(mode, label))
        expect_identical(last_log_line(), case$error, label = paste(mode, label))
      } else if (!is.null(case$same_as)) {
        expect_identical(got, expected, label = paste(mode, label))
      } else {
        expect_true(is.list(got), label = paste(mode, label))
      }
      if (mode == "-R" && !is.null(case$rows)) expect_identical(nrow(got[[4]]), as.integer(case$rows))
    }
  }
})

test_that("the file-based entry point refuses arguments R can hand it by mistake", {
  local_workdir()
  write_input("p.poi", "DIM=1", "CONV_SECTION", "0", "END")
  write_input("s.ieq", "DIM=1", "INEQUALITIES_SECTION", "x1 <= 1", "END")
  not_strings <- list(NULL, 1, 2L, TRUE, NA_character_, character(), "", factor("p.poi"), list("p.poi"),
                      c(NA_character_, "p.poi"))
  for (bad in not_strings) {
    label <- deparse(bad)
    expect_error(tuvex_call(bad, "-R"), "^file name must be a non-empty character string$", label = label)
    if (!is.null(bad))  # a NULL second name selects the transformation driver
      expect_error(tuvex_call("s.ieq", "-P", bad), "^second file name must be a non-empty character string$",
                   label = label)
    expect_error(tuvex_call("p.poi", bad), "^option word must be a non-empty character string$", label = label)
  }
  expect_false(file.exists("tuvex.log"))  # refused before the log is opened
  # only the first element of a longer vector is used
  expect_identical(tuvex_call(c("s.ieq", "x"), c("-P", NA), c("p.poi", "y")), tuvex_call("s.ieq", "-P", "p.poi"))
})

test_that("sizes beyond the int range or beyond memory end the call with the allocator's message", {
  local_workdir()
  # a vertex enumeration in 50000 variables needs a tableau of more than 2^31 slots
  write_input("wide.ieq", "DIM=50000", "INEQUALITIES_SECTION", "x1 <= 1", "x2 >= 0", "END")
  for (mode in c("-T", "-Tl")) expect_error(tuvex_call("wide.ieq", mode), "^allocation of new space failed$", label = mode)
  expect_error(.Call("rConeReduction", matrix(c(1, 0), 2, 50000), matrix(0, 1, 50000), c(1L, 0L), PACKAGE = "rTuvex"),
               "^allocation of new space failed$")
  # option c combines every pair: one step on the 5-cube would make 10^10 rows,
  # which once filled the machine's memory with their list elements
  write_points("c5.poi", cube_points(5))
  expect_error(tuvex_call("c5.poi", "-Tc"), "^allocation of new space failed$")
  expect_match(last_call_log(), "|    14 |10117409174 allocation of new space failed", fixed = TRUE)
  # the widest dimension the reader takes is read and sorted
  n <- 2147481L
  write_input("widest.ieq", sprintf("DIM=%d", n), "INEQUALITIES_SECTION", sprintf("x%d <= 1", n), "END")
  for (mode in c("-R", "-S")) {
    res <- tuvex_call("widest.ieq", mode)
    expect_identical(dim(res[[6]]), c(1L, n + 1L), label = mode)
    expect_identical(res[[6]][1, c(1, n, n + 1)], c(0L, 1L, 1L), label = mode)
  }
  # equal rows are compared key by key over the whole width
  write_input("twins.ieq", "DIM=2000000", "INEQUALITIES_SECTION", "x1 <= 1", "x1 <= 1", "END")
  res <- tuvex_call("twins.ieq", "-S")
  expect_identical(dim(res[[6]]), c(2L, 2000001L))
  rm(res)
  gc()
})

test_that("a process short of memory gets an R error, not its end", {
  skip_on_os(c("windows", "mac", "solaris"))
  skip_if(Sys.which("bash") == "", "no bash")
  # the sanitizer build reserves more address space than the limit allows
  skip_if(grepl("asan", Sys.getenv("LD_PRELOAD")), "address space limit under AddressSanitizer")
  local_workdir()
  # 600 rows of 500002 slots: 2.4 GB, beyond an address space of 2 GB
  write_input("rows.ieq", "DIM=500000", "INEQUALITIES_SECTION", sprintf("x1 <= %d", 1:600), "END")
  script <- paste0('library(rTuvex); for (o in c("-R", "-T")) cat(tryCatch({ .Call("rTuvexInterface", ',
                   '"rows.ieq", o, NULL, PACKAGE = "rTuvex"); "a result" }, error = conditionMessage), "\\n"); ',
                   'cat("still running\\n")')
  writeLines(script, "child.R")
  rscript <- file.path(R.home("bin"), "Rscript")
  out <- suppressWarnings(system2("bash", c("-c", shQuote(sprintf("ulimit -v 2000000 && %s child.R 2>&1",
                                                                   shQuote(rscript)))), stdout = TRUE))
  expect_identical(trimws(out), c("reallocation of space failed", "reallocation of space failed", "still running"))
})

test_that("R's interrupt stops a long call, and the session goes on", {
  skip_on_os(c("windows", "mac", "solaris"))
  skip_if(Sys.which("bash") == "", "no bash")
  local_workdir()
  # 8 * 10^9 integral points to visit: hours of work
  write_input("box.ieq", "DIM=3", "LOWER_BOUNDS", "0 0 0", "UPPER_BOUNDS", "2000 2000 2000",
              "INEQUALITIES_SECTION", "x1 + x2 + x3 <= 100000", "END")
  writeLines(c('library(rTuvex)',
               'invisible(file.create("started"))',
               # the interrupt arrives as R's own condition, not as an error
               'r <- tryCatch(.Call("rTuvexInterface", "box.ieq", "-V", "x", PACKAGE = "rTuvex"),',
               '              interrupt = function(e) "interrupt", error = function(e) "error")',
               'cat(r, "\\n")',
               'r <- .Call("rTuvexInterface", "box.ieq", "-R", NULL, PACKAGE = "rTuvex")',
               'cat("next call:", length(r), "\\n")',
               # a time limit ends a call with R's own error
               'r <- tryCatch({setTimeLimit(elapsed = 1, transient = TRUE)',
               '              .Call("rTuvexInterface", "box.ieq", "-V", "x", PACKAGE = "rTuvex")},',
               '              error = function(e) conditionMessage(e))',
               'cat("time limit:", grepl("time limit", r), "\\n")'), "child.R")
  # the interrupt (SIGINT, as Ctrl-C sends it) comes a second after the call began
  script <- sprintf(paste('timeout 60 %s child.R & pid=$!',
                          'for i in $(seq 300); do [ -e started ] && break; sleep 0.1; done',
                          'sleep 1; kill -INT $pid; wait $pid', sep = "; "),
                    shQuote(file.path(R.home("bin"), "Rscript")))
  out <- suppressWarnings(system2("bash", c("-c", shQuote(script)), stdout = TRUE, stderr = TRUE))
  out <- trimws(out)
  expect_identical(out[nzchar(out)], c("interrupt", "next call: 8", "time limit: TRUE"))
  expect_true(grepl(".interrupted by the user\n", log_text(), fixed = TRUE))  # after the progress dots
})

test_that("the cone entry points refuse what R can hand them by mistake", {
  g <- rbind(c(1, 1), c(0, 0), c(0, 1), c(1, 0))
  q <- rbind(c(2, 3))
  l <- c(1L, 0L, 0L, 0L)
  ones <- matrix(1, 4, 2)
  cones <- function(...) .Call("rConeReduction", ..., PACKAGE = "rTuvex")
  cones_int <- function(...) .Call("rConeReductionINT", ..., PACKAGE = "rTuvex")
  cases <- list(
    list(quote(cones(NULL, q, l)), "generators must be a matrix (it has no dim attribute)"),
    list(quote(cones(g, NULL, l)), "queries must be a matrix (it has no dim attribute)"),
    list(quote(cones(as.data.frame(g), q, l)), "generators must be a matrix (it has no dim attribute)"),
    list(quote(cones(matrix(as.list(g), 4), q, l)), "generators must be a double, integer or character matrix"),
    list(quote(cones(g + 0i, q, l)), "generators must be a double, integer or character matrix"),
    list(quote(cones(g, q, NULL)), "the labels must be an integer or numeric vector"),
    list(quote(cones(g, q, l == 1)), "the labels must be an integer or numeric vector"),
    list(quote(cones(g, q, factor(l))), "the labels must be an integer or numeric vector"),
    list(quote(cones(g, q, as.list(l))), "the labels must be an integer or numeric vector"),
    list(quote(cones(g, q, c(NaN, 0, 0, 0))), "label 1 is missing"),
    list(quote(cones(matrix(Inf, 4, 2), q, l)),
         "generators, row 1, column 1: the value times 1000 does not fit a 32-bit integer"),
    list(quote(cones(matrix(NaN, 4, 2), q, l)), "generators, row 1, column 1: missing value"),
    list(quote(cones(matrix(c("1", NA, "0", "1", "1", "1", "0", "0"), 4), q, l)),
         "generators, row 2, column 1 (\"NA\"): not a rational p or p/q with 32-bit integers p and q > 0"),
    list(quote(cones(matrix(c("1", "", "0", "1", "1", "1", "0", "0"), 4), q, l)),
         "generators, row 2, column 1 (\"\"): not a rational p or p/q with 32-bit integers p and q > 0"),
    list(quote(cones_int(NULL, NULL, NULL, NULL, NULL)), "generator numerators must be a matrix (it has no dim attribute)"),
    list(quote(cones_int(g, ones, matrix("1", 1, 2), matrix(1, 1, 2), l)),
         "query numerators must be a double or integer matrix"),
    list(quote(cones_int(g, ones, q, matrix(NA, 1, 2), l)), "query denominators must be a double or integer matrix"),
    list(quote(cones_int(g, ones, q, matrix(Inf, 1, 2), l)),
         "query denominators, row 1, column 1: numerator or denominator does not fit a 32-bit integer"),
    list(quote(cones_int(g, ones * 0, q, matrix(1, 1, 2), l)),
         "generator denominators, row 1, column 1: the denominator must be positive"),
    list(quote(cones_int(g, ones, q, matrix(1, 1, 2), l[1:2])),
         "the labels must have at least 4 elements, one per generator row")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
  # what is well-formed goes through: compact sequences, longer label vectors, doubles as labels
  expect_identical(cones(g, q, c(1, 0, 0, 0, 5)), cones(g, q, l))
  expect_identical(cones(g, q, 1:4), cones(g, q, c(1L, 2L, 3L, 4L)))
  expect_identical(cones(g, matrix(0, 0, 2), l)[[1]], integer())
})

test_that("a system without rows is projected right after a cone reduction released the row list", {
  local_workdir()
  # found by the fuzzer: a COMMENT line of stray bytes swallows the inequalities
  use_fixture("rowless.ieq")
  for (mode in c("-F", "-Fl", "-T")) {
    .Call("rConeReduction", rbind(c(1, 1), c(0, 0)), rbind(c(2, 2)), c(1L, 0L), PACKAGE = "rTuvex")
    res <- tuvex_call("rowless.ieq", mode)
    expect_identical(res[[1]], if (mode == "-T") 1L else 0L, label = mode)
  }
})
