# Projection: eliminating variables by Fourier-Motzkin elimination.

project <- function(x, eliminate, raw = FALSE, long = FALSE) {
  call <- sys.call()
  options <- option_word("F", long = long, call = call)
  if (!is.logical(raw) || length(raw) != 1L || is.na(raw))
    tuvex_stop(call, "`raw` must be TRUE or FALSE")
  source <- as_source(x, "ieq", "x", call)
  if (missing(eliminate)) {
    if (is.null(source$path))
      tuvex_stop(call, "`eliminate` is missing: name the variables to eliminate, in order")
    order <- NULL
  } else {
    # a file's own ELIMINATION_ORDER is replaced
    object <- if (is.null(source$path)) source$object else read_ieq(source$path)
    order <- elimination_order(eliminate, object, call)
    source <- object_source(object, "x", call,
                            sections = c("ELIMINATION_ORDER", paste(order, collapse = " ")))
  }
  p <- result_object(tuvex_run(options, list(source), call))
  if (raw) return(p)
  n <- ieq_dim(p)
  if (is.null(order)) order <- file_elimination_order(source$path, n)
  kept <- which(order == 0L)
  if (!length(kept))
    tuvex_stop(call, "every variable is eliminated: the projection has no coordinates ",
               "(raw = TRUE gives the rows of the elimination)")
  # The rows in the kept variables, which name their columns; the
  # eliminated ones read 0 in every row.
  columns <- c(kept, n + 1L)
  names <- if (is.null(source$object)) paste0("x", kept) else variable_names(source$object)[kept]
  names <- c(names, "rhs")
  part <- function(m) {
    m <- m[, columns, drop = FALSE]
    colnames(m) <- names
    m
  }
  irredundant_system(new_ieq(part(p$equations), part(p$inequalities), NULL, length(kept)))
}

# The ELIMINATION_ORDER line: for each variable 0 (kept) or its place k in
# the elimination order. `eliminate` holds variable numbers or names: "x2",
# or the names of the system's columns.
elimination_order <- function(eliminate, x, call) {
  n <- ieq_dim(x)
  if (is.character(eliminate)) {
    named <- match(eliminate, variable_names(x))
    ok <- grepl("^x[0-9]+$", eliminate)
    eliminate <- ifelse(!is.na(named), named,
                        ifelse(ok, suppressWarnings(as.numeric(sub("x", "", eliminate))), NA))
  }
  if (!is.numeric(eliminate) || anyNA(eliminate) || any(eliminate != round(eliminate)) ||
      any(eliminate < 1 | eliminate > n))
    tuvex_stop(call, "`eliminate` must name variables of the system: numbers 1 to ", n,
               " or names ", variable_names(x)[1L], " to ", variable_names(x)[n])
  if (anyDuplicated(eliminate))
    tuvex_stop(call, "`eliminate` names variable ", eliminate[anyDuplicated(eliminate)], " twice")
  order <- integer(n)
  order[eliminate] <- seq_along(eliminate)
  order
}

# The elimination order of a file, which the library has accepted: the data
# line after the ELIMINATION_ORDER keyword (an optional label in
# parentheses, then n integers).
file_elimination_order <- function(path, n) {
  lines <- trimws(readLines(path, warn = FALSE))
  lines <- lines[nzchar(lines)]
  at <- grep("^ELIMINATION_ORDER", lines)[1L]
  values <- strsplit(trimws(sub("^\\([^)]*\\)", "", lines[at + 1L])), "[[:space:]]+")[[1L]]
  as.integer(values[seq_len(n)])
}
