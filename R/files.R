# Reading and writing the .poi and .ieq files of the library.

read_poi <- function(file) {
  call <- sys.call()
  result_object(tuvex_run("-R", list(file_source(file, "poi", call)), call))
}

read_ieq <- function(file) {
  call <- sys.call()
  result_object(tuvex_run("-R", list(file_source(file, "ieq", call)), call))
}

write_poi <- function(x, file) {
  call <- sys.call()
  write_file(x, file, "poi", call)
}

write_ieq <- function(x, file) {
  call <- sys.call()
  write_file(x, file, "ieq", call)
}

# The source of an existing file of the given kind.
file_source <- function(file, kind, call) {
  if (!is.character(file) || length(file) != 1L || is.na(file) || !nzchar(file))
    tuvex_stop(call, "`file` must be the name of a .", kind, " file")
  list(path = checked_file(file, kind, "file", call), n = NA_integer_)
}

write_file <- function(x, file, kind, call) {
  if (!is.character(file) || length(file) != 1L || is.na(file) || !nzchar(file))
    tuvex_stop(call, "`file` must be a file name")
  source <- object_source(as_object(x, kind, "x", call), "x", call)
  writeLines(source$lines, file)
  invisible(file)
}

# The lines of the file of an object, from the library's file writer;
# `sections` are further lines (such as an ELIMINATION_ORDER section) placed
# before the rows. Attribute "rows" says for each line which row of the
# object it holds (NA for the other lines). Rows are written with one blank
# between values; lines may be of any length.
file_lines <- function(x, sections = NULL) {
  if (inherits(x, "tuvex_poi")) {
    lines <- .Call("rTuvexFileLines", "poi", poi_dim(x), x$conv, x$cone, NULL, NULL, PACKAGE = "rTuvex")
    rows <- c(NA, if (nrow(x$conv)) c(NA, sprintf("conv-point %d", seq_len(nrow(x$conv)))),
              if (nrow(x$cone)) c(NA, sprintf("cone-point %d", seq_len(nrow(x$cone)))), NA)
    return(structure(lines, rows = rows))
  }
  lines <- .Call("rTuvexFileLines", "ieq", ieq_dim(x), x$equations, x$inequalities, x$valid,
                 as.character(sections), PACKAGE = "rTuvex")
  head <- 2L + if (is.null(x$valid)) 0L else 2L
  rows <- c(rep(NA, head + length(sections)), sprintf("equation %d", seq_len(nrow(x$equations))),
            sprintf("inequality %d", seq_len(nrow(x$inequalities))), NA)
  if (!is.null(x$valid)) rows[3] <- "valid point"
  structure(lines, rows = rows)
}
