# Running the library's file-based entry point: inputs are written to (or
# named from) a fresh temporary directory that is the working directory of
# the call, so the log "tuvex.log" never lands in the user's directory; the
# log text is kept for tuvex_log().

the <- new.env(parent = emptyenv())
the$log <- ""

tuvex_log <- function() {
  the$log
}

# Where an input comes from: an existing file (path), or an object whose file
# lines are written to a file of the given name in the working directory of
# the call. `n` is the dimension when it is known.
as_source <- function(x, kind, arg, call) {
  if (is.character(x) && length(x) == 1L && is.null(dim(x)) && !is.na(x) &&
      grepl("[.](poi|ieq)$", x)) {
    suffix <- sub(".*[.]", "", x)
    if (kind != "any" && suffix != kind)
      tuvex_stop(call, "`", arg, "` must be ", kind_text(kind), ", not the .", suffix, " file ", x)
    if (!file.exists(x) || dir.exists(x))
      tuvex_stop(call, "`", arg, "`: file ", x, " does not exist")
    return(list(path = normalizePath(x), n = NA_integer_))
  }
  object_source(as_object(x, kind, arg, call), arg, call)
}

# The source of an object; `sections` are further lines of its file.
object_source <- function(object, arg, call, sections = NULL) {
  suffix <- if (inherits(object, "tuvex_poi")) "poi" else "ieq"
  values <- if (suffix == "poi") c(object$conv, object$cone) else
    c(object$equations, object$inequalities, object$valid)
  if (!fits_32(values))
    tuvex_stop(call, "`", arg, "` holds values that do not fit in 32 bits, ",
               "beyond the range of the library's file reader")
  list(object = object, name = paste0(arg, ".", suffix),
       lines = file_lines(object, sections),
       n = if (suffix == "poi") poi_dim(object) else ieq_dim(object))
}

kind_text <- function(kind) {
  switch(kind,
         poi = "a point set (a tuvex_poi object, a matrix of points or a .poi file)",
         ieq = "a system (a tuvex_ieq object, a matrix of inequalities, lines such as \"x1 <= 1\" or an .ieq file)",
         any = "a point set or a system (an object, a matrix or a .poi/.ieq file)")
}

# The object an input stands for: an object of the package as it is, a matrix
# as conv-points (point sets, and inputs of either kind) or as inequality
# rows [a | b] (systems), and a character vector of lines in the system's
# syntax as a system.
as_object <- function(x, kind, arg, call) {
  if (inherits(x, "tuvex_poi") && kind != "ieq") return(x)
  if (inherits(x, "tuvex_ieq") && kind != "poi") return(x)
  if (inherits(x, c("tuvex_poi", "tuvex_ieq", "tuvex_dim")) || is.null(x) || is.list(x) && !is.data.frame(x))
    tuvex_stop(call, "`", arg, "` must be ", kind_text(kind))
  if (kind != "poi" && is_lines(x)) return(parse_system(x, NULL, call))
  m <- rational_matrix(x, arg, call)
  if (kind == "ieq") {
    if (ncol(m) < 2L)
      tuvex_stop(call, "`", arg, "` must have a column per variable and one for the right-hand side")
    return(new_ieq(NULL, m, NULL, ncol(m) - 1L))
  }
  if (ncol(m) < 1L) tuvex_stop(call, "`", arg, "` must have at least one column")
  new_poi(m, NULL, ncol(m))
}

# Runs one call with the option word `options` on one or two sources (the
# second for the validity tools) and returns the raw result list and the
# dimension of the input.
tuvex_run <- function(options, sources, call) {
  force(sources)  # file names are resolved in the user's working directory
  dir <- tempfile("tuvex")
  dir.create(dir)
  log <- file.path(dir, "tuvex.log")
  old <- setwd(dir)
  set_progress(progress_wanted())
  on.exit({
    set_progress(FALSE)
    setwd(old)
    the$log <- if (file.exists(log)) paste(readLines(log, warn = FALSE), collapse = "\n") else ""
    unlink(dir, recursive = TRUE)
  })
  the$log <- ""
  files <- vapply(sources, function(s) {
    if (!is.null(s$path)) return(s$path)
    writeLines(s$lines, s$name)
    s$name
  }, "")
  value <- NULL
  # the engine's standard output holds only debugging lines
  utils::capture.output(value <- tryCatch(
    .Call("rTuvexInterface", files[1], options, if (length(files) > 1L) files[2] else NULL,
          PACKAGE = "rTuvex"),
    error = function(e) stop(structure(class = c("tuvex_error", "error", "condition"),
                                       list(message = conditionMessage(e), call = call)))))
  n <- sources[[1]]$n
  if (is.na(n)) n <- logged_dimension(log)
  list(value = value, n = n)
}

# The dimension of the first input file, from the reader's summary in the log.
logged_dimension <- function(log) {
  text <- readLines(log, warn = FALSE)
  line <- grep("^dimension +: +[0-9]+", text, value = TRUE)[1]
  as.integer(sub("^dimension +: +([0-9]+).*$", "\\1", line))
}
