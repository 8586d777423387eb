# Shared helpers of the R tests.

# Calls the file-based entry point.
tuvex_call <- function(file, options, file2 = NULL) {
  .Call("rTuvexInterface", file, options, file2, PACKAGE = "rTuvex")
}

# Moves the calling test into a fresh temporary directory (every file-based
# call appends tuvex.log to the working directory).
local_workdir <- function(env = parent.frame()) {
  dir <- withr::local_tempdir(.local_envir = env)
  withr::local_dir(dir, .local_envir = env)
  invisible(dir)
}

# The fixtures, found while the working directory is still the tests' own.
fixture_dir <- normalizePath(test_path("fixtures"), mustWork = FALSE)

# Copies fixtures into the working directory.
use_fixture <- function(...) {
  for (name in c(...)) {
    if (!file.copy(file.path(fixture_dir, name), name, overwrite = TRUE)) stop("no fixture ", name)
  }
  invisible(c(...))
}

# Writes a small input file into the working directory.
write_input <- function(name, ...) {
  writeLines(c(...), name)
  invisible(name)
}

# The log of the working directory as one string.
log_text <- function() {
  if (!file.exists("tuvex.log")) return("")
  paste(readLines("tuvex.log", warn = FALSE), collapse = "\n")
}

# The log of the last call in the working directory.
last_call_log <- function() {
  text <- log_text()
  starts <- gregexpr("log for ", text, fixed = TRUE)[[1]]
  substring(text, starts[length(starts)])
}

# Log text without the columns of the statistics tables written with two
# decimals (the times, which differ from run to run, and the ratios).
timeless_log <- function(log) gsub(" *[0-9]+[.][0-9]{2} [|]", "|", log)

# Last non-empty line of the log.
last_log_line <- function() {
  lines <- readLines("tuvex.log", warn = FALSE)
  lines <- lines[nzchar(lines)]
  lines[length(lines)]
}

# Path of the command-line tool under test, from TUVEX_CLI (set by `make
# test`); skips the calling test when it is unset, as under R CMD check.
cli_path <- function() {
  path <- Sys.getenv("TUVEX_CLI")
  if (!nzchar(path)) testthat::skip("TUVEX_CLI is not set")
  path
}

# Runs the command-line tool in the working directory; returns its exit
# status and the lines it wrote to standard output and standard error.
run_cli <- function(...) {
  out <- tempfile()
  err <- tempfile()
  on.exit(unlink(c(out, err)))
  status <- suppressWarnings(system2(cli_path(), shQuote(c(...)), stdout = out, stderr = err))
  list(status = status, out = readLines(out, warn = FALSE), err = readLines(err, warn = FALSE))
}

# The rows of a character matrix as a sorted set of strings, for comparing
# results by meaning rather than by row order.
row_set <- function(m) sort(apply(m, 1L, paste, collapse = " "))

# The order of the library's sorted conv-points, computed here in gmp's
# rationals for rows of text: by the number of entries equal to -5, ..., -1,
# then 1, ..., 5, then by the coordinates in turn, each ascending. The
# permutation that sorts the rows: 1, 2, ... for sorted ones.
canonical_order <- function(rows) {
  M <- do.call(rbind, lapply(strsplit(rows, " "), gmp::as.bigq))
  count <- function(v) rowSums(matrix(as.logical(M == v), nrow(M)))
  rank_of <- function(x) match(as.character(x), unique(as.character(sort(x))))
  keys <- c(lapply(c(-5:-1, 1:5), count), lapply(seq_len(ncol(M)), function(j) rank_of(M[, j])))
  do.call(order, keys)
}

# Which points lie on the hyperplane of each inequality a.x <= b of a system
# (rows) as the incidence matrices mean it: conv-points with a.x == b,
# cone-points with a.r == 0; columns are the conv-points, then the
# cone-points. Doubles are exact for the small values of the tests.
on_hyperplane <- function(system, p) {
  a <- as.matrix(system)
  pts <- rbind(as.matrix(p, "conv"), as.matrix(p, "cone"))
  rhs <- c(rep(1, nrow(p$conv)), rep(0, nrow(p$cone)))
  on <- vapply(seq_len(nrow(a)), function(i) {
    r <- a[i, ]
    as.vector(abs(pts %*% r[-length(r)] - rhs * r[length(r)]) < 1e-9)
  }, logical(nrow(pts)))
  t(matrix(on, nrow(pts)))
}

# A result list of the file interface in the form the package's door hands
# it over: each numerator/denominator pair of an ieq (kind 0) or poi (kind
# 1) list joined into one matrix of canonical texts, NULL in its second place.
as_door_list <- function(l) {
  for (k in if (l[[1]][1] == 0L) c(2L, 4L, 6L) else c(2L, 4L)) {
    num <- l[[k]]
    if (is.null(num)) next
    cells <- ifelse(l[[k + 1L]] == 1, as.character(num), paste0(num, "/", l[[k + 1L]]))
    l[[k]] <- matrix(as.character(cells), nrow(num), ncol(num))
    l[k + 1L] <- list(NULL)
  }
  l
}

# Runs the tool on file with the rows that cannot matter dropped (the log's
# line "<what> : n") and with --all-points, for -T, -Tv and -Tl, and the
# package's door against the file interface (which keeps every row) for -T
# and -Tv: the outputs must be the same. Expects `dropped` rows gone when it
# is not NA, and some in any case.
expect_dropping_keeps_results <- function(file, what, dropped, label = file) {
  for (opts in c("-T", "-Tv", "-Tl")) {
    l <- paste(opts, label)
    every <- run_cli("--all-points", opts, file)
    every_log <- last_call_log()
    fewer <- run_cli(opts, file)
    fewer_log <- last_call_log()
    expect_identical(fewer$status, 0L, label = l)
    expect_identical(fewer$out, every$out, label = l)
    expect_false(grepl("dropped", every_log, fixed = TRUE), label = l)
    n <- as.integer(sub(paste0(".*", what, " : ([0-9]+)\n.*"), "\\1", fewer_log))
    if (!is.na(dropped)) expect_identical(n, dropped, label = l)
    expect_gt(n, 0L, label = l)
  }
  for (opts in c("-T", "-Tv")) {
    kept <- tuvex_call(file, sub("T", "Tl", opts))
    expect_false(grepl("dropped", last_call_log(), fixed = TRUE), label = label)
    run <- .Call("rTuvexRun", file, opts, NULL, PACKAGE = "rTuvex")
    expect_identical(run$value, as_door_list(kept), label = paste(opts, label))
    expect_match(run$log, paste(what, ": [1-9]"), label = label)
  }
}
