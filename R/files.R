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
  if (!is.character(file) || length(file) != 1L || is.na(file) || !grepl(paste0("[.]", kind, "$"), file))
    tuvex_stop(call, "`file` must be the name of a .", kind, " file")
  as_source(file, kind, "file", call)
}

write_file <- function(x, file, kind, call) {
  if (!is.character(file) || length(file) != 1L || is.na(file) || !nzchar(file))
    tuvex_stop(call, "`file` must be a file name")
  source <- object_source(as_object(x, kind, "x", call), "x", call)
  writeLines(source$lines, file)
  invisible(file)
}

# The lines of the file of an object; `sections` are further lines (such as
# an ELIMINATION_ORDER section) placed before the rows.
file_lines <- function(x, sections = NULL) {
  if (inherits(x, "tuvex_poi")) {
    return(c(paste("DIM =", poi_dim(x)),
             if (nrow(x$conv)) c("CONV_SECTION", format_rows(x$conv)),
             if (nrow(x$cone)) c("CONE_SECTION", format_rows(x$cone)),
             "END"))
  }
  c(paste("DIM =", ieq_dim(x)),
    if (!is.null(x$valid)) c("VALID", paste(x$valid, collapse = " ")),
    sections,
    "INEQUALITIES_SECTION", system_lines(x), "END")
}
