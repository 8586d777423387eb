# A workload of calls of every mode, for the memory tests and `make valgrind`.

# Writes the inputs of a workload into the working directory and returns its
# calls (argument lists of tuvex_call): every mode on a good file, and calls
# that fail at different stages (options, dispatch, reader after `rows` rows,
# arithmetic overflow, validity checks), and calls of the cone entry points
# (functions). `rows` sets the size of the inputs
# (points; a quarter of it inequalities).
mode_workload <- function(rows = 200) {
  pts <- sprintf("%d %d %d", seq_len(rows) %% 11, seq_len(rows) %% 7, seq_len(rows) %% 5)
  write_input("w.poi", "DIM=3", "CONV_SECTION", "0 0 0", "1 0 0", "0 1 0", "0 0 1", pts, "CONE_SECTION", "1 1 1",
              "END")
  write_input("w.ieq", "DIM=3", "VALID", "0 0 0", "ELIMINATION_ORDER", "1 0 2", "LOWER_BOUNDS", "-1 -1 -1",
              "UPPER_BOUNDS", "3 3 3", "INEQUALITIES_SECTION", "-x1 <= 0", "-x2 <= 0", "-x3 <= 0",
              "x1 + x2 + x3 <= 4", sprintf("x1 + %d x2 <= %d", seq_len(rows %/% 4), 4 * seq_len(rows %/% 4)), "END")
  write_input("late.poi", "DIM=3", "CONV_SECTION", pts, "1 2", "END")
  write_input("late.ieq", "DIM=3", "INEQUALITIES_SECTION", sprintf("x1 <= %d", seq_len(rows)), "x4 <= 1", "END")
  write_input("flat.ieq", "DIM=2", "INEQUALITIES_SECTION", "x1 <= 1", "END")
  write_input("over.ieq", "DIM=3", "INEQUALITIES_SECTION", "2147483647 x1 + 2147483647 x1 <= 1", "END")
  write_input("eq.ieq", "DIM=3", "LOWER_BOUNDS", "1 0 0", "UPPER_BOUNDS", "0 1 1", "INEQUALITIES_SECTION",
              "x1 == 1", "END")
  good <- lapply(c("-R", "-S", "-D", "-Dl", "-T", "-Tv", "-Tl", "-To"), function(o) list("w.poi", o))
  good <- c(good, lapply(c("-R", "-S", "-T", "-Tl", "-F", "-Fl"), function(o) list("w.ieq", o)),
            lapply(c("-P", "-I", "-Iv", "-C", "-V"), function(o) list("w.ieq", o, "w.poi")))
  failing <- list(list("w.poi", "-Q"), list("w.poi", "-TD"), list("w.txt", "-T"), list("w.poi", "-F"),
                  list("missing.poi", "-T"), list("late.poi", "-T"), list("late.poi", "-D"),
                  list("late.ieq", "-T"), list("late.ieq", "-S"), list("over.ieq", "-T"),
                  list("late.ieq", "-P", "w.poi"), list("w.ieq", "-I", "late.poi"),
                  list("flat.ieq", "-C", "w.poi"), list("eq.ieq", "-C", "w.poi"), list("eq.ieq", "-V", "x"),
                  list("w.poi", "-V", "w.ieq"))
  # the cone entry points: a classification, one whose cone ends in long values, refused input
  g <- rbind(c(1, 1), c(0, 0), c(0, 1), c(1, 0), c(3, 2), c(7, 1), c(2, 9))
  q <- rbind(c(2, 3), c(2, 0.5), c(5, 5), c(-1, 4))
  l <- c(1L, 0L, 0L, 0L, 1L, 0L, 1L)
  cones <- function(...) .Call("rConeReduction", ..., PACKAGE = "rTuvex")
  big <- matrix(c("2147483647", "1", "0", "3", "0", "2", "-5", "1", "7/3"), 3)
  cone_calls <- list(function() cones(g, q, l), function() cones(big, q[, c(1, 2, 1)], c(1L, 0L, 0L)),
                     function() cones(g, q[, 1, drop = FALSE], l), function() cones(g, q, l[1:3]),
                     function() cones(matrix(c("1", "x"), 1), q, 1L))
  c(good, failing, cone_calls)
}

# Runs the calls of a workload, ignoring their results, errors and output.
run_workload <- function(calls) {
  for (args in calls) {
    run <- if (is.function(args)) args else function() do.call(tuvex_call, args)
    utils::capture.output(result <- try(run(), silent = TRUE))  # not printed
  }
  invisible(NULL)
}
