# The command-line tool: the library's drivers behind a process interface.

test_that("--help explains every option letter", {
  local_workdir()
  res <- run_cli("--help")
  expect_identical(res$status, 0L)
  expect_match(res$out[1], "^usage: tuvex \\[--progress\\] \\[--all-points\\] \\[--threads N\\] OPTIONS FILE \\[FILE2\\]$")
  expect_true(any(startsWith(res$out, "  --all-points  keep every point")))
  for (letter in c("T", "D", "F", "S", "R", "I", "P", "C", "V", "v", "l", "o", "c")) {
    expect_true(any(startsWith(res$out, paste0("  ", letter, "  "))), label = letter)
  }
  expect_true(any(startsWith(res$out, "  p, s  ")))
  expect_length(res$err, 0)
})

test_that("a wrong number of arguments prints the usage on standard error", {
  local_workdir()
  for (args in list(character(), "-T", c("-P", "a.ieq", "b.poi", "c.poi"))) {
    res <- do.call(run_cli, as.list(args))
    expect_identical(res$status, 1L, label = paste(args, collapse = " "))
    expect_length(res$out, 0)
    expect_match(res$err[1], "^usage: tuvex")
  }
  expect_false(file.exists("tuvex.log"))
})

# Runs the same call through the library and through the tool, each in its own
# directory; the tool must fail with the library's message and the same log.
expect_same_failure <- function(args, write_files) {
  lib_dir <- file.path(getwd(), "lib")
  cli_dir <- file.path(getwd(), "cli")
  dir.create(lib_dir)
  dir.create(cli_dir)
  on.exit(unlink(c(lib_dir, cli_dir), recursive = TRUE))
  files <- args[-1]
  withr::with_dir(lib_dir, {
    write_files()
    second <- if (length(files) > 1) files[2] else if (grepl("V", args[1])) files[1]
    err <- tryCatch({ tuvex_call(files[1], args[1], second); "" }, error = conditionMessage)
  })
  withr::with_dir(cli_dir, {
    write_files()
    res <- do.call(run_cli, as.list(args))
  })
  label <- paste(args, collapse = " ")
  expect_true(nzchar(err), label = label)
  expect_identical(res$status, 1L, label = label)
  expect_length(res$out, 0)
  expect_identical(res$err, paste0("tuvex: ", err), label = label)
  expect_identical(readLines(file.path(cli_dir, "tuvex.log")), readLines(file.path(lib_dir, "tuvex.log")),
                   label = label)
}

test_that("failures end with the library's message, exit status 1 and the library's log", {
  local_workdir()
  files <- function() {
    write_input("sq.poi", "DIM = 2", "CONV_SECTION", "0 0", "1 0", "0 1", "1 1", "END")
    write_input("sys.ieq", "DIM = 2", "INEQUALITIES_SECTION", "x1 <= 1", "END")
  }
  cases <- list(
    c("-Q", "sq.poi"),               # not an option letter
    c("-TD", "sq.poi"),              # letters the mode does not allow
    c("-T", "sq.txt"),               # neither .poi nor .ieq
    c("-D", "sys.ieq"),              # no mode for this file kind
    c("-P", "sq.poi", "sq.poi"),     # validity tool: two files of one kind
    c("-V", "sq.poi")                # integral points: a single file reaches the validity driver
  )
  for (args in cases) expect_same_failure(args, files)
})

test_that("without a writable log the tool still reports its error", {
  local_workdir()
  dir.create("tuvex.log")
  res <- run_cli("-T", "a.txt")
  expect_identical(res$status, 1L)
  expect_identical(res$err, c("can't open logfile tuvex.log", "tuvex: invalid format of command line (no .poi or .ieq)"))
})

test_that("-Tv comments each ray and vertex with its inequalities, the lines with none", {
  local_workdir()
  # the slab -1 <= x1 + x2 <= 1 holds the line (1, -1), printed as two
  # directions without incidence
  write_input("slab.ieq", "DIM = 2", "INEQUALITIES_SECTION", "x1 + x2 <= 1", "x1 + x2 >= -1", "END")
  res <- run_cli("-Tv", "slab.ieq")
  expect_identical(res$status, 0L)
  expect_identical(res$out, c("DIM = 2", "CONE_SECTION", "1 -1", "-1 1", "CONV_SECTION",
                              "0 1  # inequalities 1", "0 -1  # inequalities 2", "END"))
})

test_that("results are printed as files: incidence comments on facets, the dimension as a comment", {
  local_workdir()
  write_input("sq.poi", "DIM = 2", "CONV_SECTION", "0 0", "1 0", "0 1", "1 1", "END")
  write_input("flat.poi", "DIM = 3", "CONV_SECTION", "1 0 0", "0 1 0", "0 0 1", "END")
  cases <- list(
    list(c("-Tv", "sq.poi"), c("DIM = 2", "VALID", "1 1", "INEQUALITIES_SECTION", "-x1 <= 0  # points 1 3",
                               "-x2 <= 0  # points 1 2", "x2 <= 1  # points 3 4", "x1 <= 1  # points 2 4", "END")),
    list(c("-D", "flat.poi"), c("DIM = 3", "COMMENT dimension of the polyhedron: 2", "INEQUALITIES_SECTION",
                                "x1 + x2 + x3 == 1", "END"))
  )
  for (case in cases) {
    res <- do.call(run_cli, as.list(case[[1]]))
    expect_identical(res$status, 0L, label = case[[1]][1])
    expect_identical(res$out, case[[2]], label = case[[1]][1])
  }
})

test_that("printed results read back to the library's own result", {
  local_workdir()
  write_input("pts.poi", "DIM = 3", "CONE_SECTION", "0 0 1", "CONV_SECTION", "0 0 0", "2 0 0", "0 1/3 0", "1 1 0", "END")
  write_input("flat.poi", "DIM = 3", "CONV_SECTION", "1 0 0", "0 1 0", "0 0 1", "END")
  write_input("sys.ieq", "DIM = 3", "VALID", "1/4 1/4 1/2", "INEQUALITIES_SECTION",
              "x1 >= 0", "x2 >= 0", "x3 >= 0", "2 x1 + 3/2 x2 <= 1", "x1 - x2 <= x3", "END")
  write_input("wedge.ieq", "DIM = 3", "INEQUALITIES_SECTION", "x1 + x2 <= 1", "-x1 - x2 <= 1", "x3 >= 0", "END")
  # option word, input file, suffix of the printed result, and the list
  # elements of the library's result that the read-back (-R) must reproduce,
  # as positions in the result and in the read-back
  cases <- list(
    list("-T", "pts.poi", ".ieq", 2:7, 2:7),      # facets, rational, with a cone-point
    list("-T", "flat.poi", ".ieq", 2:7, 2:7),     # an equation of the affine hull
    list("-T", "sys.ieq", ".poi", 2:5, 2:5),      # vertices of a system with a valid point
    list("-T", "wedge.ieq", ".poi", 2:5, 2:5),    # a line (two directions) and a ray
    list("-D", "flat.poi", ".ieq", 3:4, 4:5),     # dimension: the equations
    list("-S", "sys.ieq", ".ieq", 4:7, 4:7)       # sorted system
  )
  for (case in cases) {
    label <- paste(case[[1]], case[[2]])
    want <- tuvex_call(case[[2]], case[[1]])
    res <- run_cli(case[[1]], case[[2]])
    expect_identical(res$status, 0L, label = label)
    printed <- paste0("printed", case[[3]])
    writeLines(res$out, printed)
    got <- tuvex_call(printed, "-R")
    expect_identical(unname(got[case[[5]]]), unname(want[case[[4]]]), label = label)
  }
})

test_that("--progress is accepted before the options and changes neither the result nor the log", {
  local_workdir()
  write_input("sq.poi", "DIM = 2", "CONV_SECTION", "0 0", "1 0", "0 1", "1 1", "END")
  dir.create("plain")
  dir.create("progress")
  for (d in c("plain", "progress")) file.copy("sq.poi", d)
  plain <- withr::with_dir("plain", run_cli("-T", "sq.poi"))
  shown <- withr::with_dir("progress", run_cli("--progress", "-T", "sq.poi"))
  expect_identical(shown$status, 0L)
  expect_identical(shown$out, plain$out)
  # a quick call draws no status line
  expect_length(shown$err, 0)
  expect_identical(timeless_log(readLines("progress/tuvex.log")), timeless_log(readLines("plain/tuvex.log")))
})
