# Running the library's file-based modes for the R functions: inputs are
# written to (or named from) a fresh temporary directory that is the working
# directory of the call, so the log "tuvex.log" never lands in the user's
# directory; the log text is kept for tuvex_log().

the <- new.env(parent = emptyenv())
the$log <- ""

tuvex_log <- function() {
  the$log
}

# Where an input comes from: an existing file (path), or an object whose file
# lines are written to a file of the given name in the working directory of
# the call. `n` is the dimension when it is known.
as_source <- function(x, kind, arg, call) {
  if (is_file_name(x)) return(list(path = checked_file(x, kind, arg, call), n = NA_integer_))
  object_source(as_object(x, kind, arg, call), arg, call)
}

# TRUE for a single string that names a file rather than holding a value or
# an inequality.
is_file_name <- function(x) {
  is.character(x) && length(x) == 1L && is.null(dim(x)) && !is.na(x) && nzchar(trimws(x)) &&
    is.null(attr(x, "representation")) &&
    (grepl("[.](poi|ieq)$", x) ||
       !grepl("[<>=]", x) && !grepl("^DIM *=", trimws(x)) && !grepl("^[-+]?[0-9/ ]*x[0-9]", trimws(x)) &&
       !grepl(rational_pattern, gsub("[[:space:]]", "", x)))
}

# The full path of a file the user named, after checking that it is an
# existing .poi or .ieq file of the kind wanted.
checked_file <- function(x, kind, arg, call) {
  suffix <- if (grepl("[.](poi|ieq)$", x)) sub(".*[.]", "", x) else ""
  wanted <- if (kind == "any") "a .poi or .ieq file" else paste0("a .", kind, " file")
  if (!nzchar(suffix))
    tuvex_stop(call, "`", arg, "`: ", x, " is not ", wanted, " (the name must end in ",
               if (kind == "any") ".poi or .ieq" else paste0(".", kind), ")")
  if (kind != "any" && suffix != kind) tuvex_stop(call, "`", arg, "`: ", x, " is not ", wanted)
  if (dir.exists(x)) tuvex_stop(call, "`", arg, "`: ", x, " is a directory, not ", wanted)
  if (!file.exists(x)) tuvex_stop(call, "`", arg, "`: file ", x, " does not exist")
  normalizePath(x)
}

# The source of an object; `sections` are further lines of its file.
object_source <- function(object, arg, call, sections = NULL) {
  suffix <- if (inherits(object, "tuvex_poi")) "poi" else "ieq"
  lines <- file_lines(object, sections)
  rows <- attr(lines, "rows")
  attr(lines, "rows") <- ifelse(is.na(rows), NA, paste0("`", arg, "`, ", rows))
  list(object = object, name = paste0(arg, ".", suffix), lines = lines,
       n = if (suffix == "poi") poi_dim(object) else ieq_dim(object))
}

kind_text <- function(kind) {
  switch(kind,
         poi = "a point set (a tuvex_poi object, a matrix of points or a .poi file)",
         ieq = "a system (a tuvex_ieq object, a matrix of inequalities, lines such as \"x1 <= 1\" or an .ieq file)",
         any = "a point set or a system (an object, a matrix or a .poi/.ieq file)")
}

# The object an input stands for: an object of the package as it is, an rcdd
# matrix as what its "representation" attribute says, a matrix as
# conv-points (point sets, and inputs of either kind) or as inequality rows
# [a | b] (systems), and a character vector of lines as a system, or of a
# whole file's lines as what the file holds. Lines make a system of at least
# `n` variables.
as_object <- function(x, kind, arg, call, n = 1L) {
  if (inherits(x, "tuvex_poi") && kind != "ieq") return(x)
  if (inherits(x, "tuvex_ieq") && kind != "poi") return(x)
  if (inherits(x, c("tuvex_poi", "tuvex_ieq", "tuvex_dim")) || is.null(x) || is.list(x) && !is.data.frame(x))
    tuvex_stop(call, "`", arg, "` must be ", kind_text(kind))
  if (!is.null(attr(x, "representation"))) return(from_rcdd_matrix(x, kind, arg, call))
  if (is_file_text(x)) {
    object <- parse_file_text(x, arg, call)
    if (kind == "any" || inherits(object, paste0("tuvex_", kind))) return(object)
    tuvex_stop(call, "`", arg, "` must be ", kind_text(kind), ", not the lines of a .",
               if (kind == "ieq") "poi" else "ieq", " file")
  }
  if (kind != "poi" && is_lines(x)) return(parse_system(stats::setNames(list(x), arg), NULL, call, n))
  m <- rational_matrix(x, arg, call)
  if (kind == "ieq") {
    if (ncol(m) < 2L)
      tuvex_stop(call, "`", arg, "` must have a column per variable and one for the right-hand side")
    return(new_ieq(NULL, m, NULL, ncol(m) - 1L))
  }
  if (ncol(m) < 1L) tuvex_stop(call, "`", arg, "` must have at least one coordinate")
  new_poi(m, NULL, ncol(m))
}

# Runs one call with the option word `options` on one or two sources (the
# second for the validity tools) and returns the raw result list and the
# dimension of the input. A failure is raised as a classed condition; a
# message of the reader about a file written from an object names the
# object's argument and row instead of the file.
tuvex_run <- function(options, sources, call) {
  force(sources)  # file names are resolved in the user's working directory
  dir <- tempfile("tuvex")
  dir.create(dir)
  old <- setwd(dir)
  set_progress(progress_wanted())
  set_threads(threads_wanted(call))
  on.exit({
    set_progress(NA_real_)
    set_threads(1L)
    setwd(old)
    unlink(dir, recursive = TRUE)
  })
  the$log <- ""
  files <- vapply(sources, function(s) {
    if (!is.null(s$path)) return(s$path)
    writeLines(s$lines, s$name)
    s$name
  }, "")
  # the library's door for the R functions runs in automatic precision and
  # returns list(value = the result list or NULL, dim = the dimension of the
  # first file read, log = the text the call wrote to the log, error = NULL or
  # list(class, message)); the engine's standard output holds only debugging
  # lines
  res <- NULL
  utils::capture.output(res <- .Call("rTuvexRun", files[1], options, if (length(files) > 1L) files[2] else NULL,
                                     PACKAGE = "rTuvex"))
  the$log <- res$log
  if (!is.null(res$error))
    tuvex_stop(call, source_message(res$error, sources), class = res$error$class)
  list(value = res$value, n = res$dim)
}

# A reader error about the file of an object as "<the place its line stands
# for>: text", from the place the door reports; other messages as they are.
source_message <- function(error, sources) {
  if (is.null(error$file)) return(error$message)
  for (s in sources) {
    if (is.null(s$name) || !identical(s$name, error$file)) next
    where <- attr(s$lines, "rows")[error$line]
    if (!is.na(where)) return(paste0(where, ": ", trimws(error$detail)))
  }
  error$message
}
