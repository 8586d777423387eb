# Validity tools on a system and a point set.

valid_points <- function(system, points, long = FALSE) {
  valid_points_of(system, points, long, sys.call())
}

valid_points_of <- function(system, points, long, call) {
  res <- validity_run(option_word("P", long = long, call = call), system, points, call)
  poi_from_point_set(res$value[[2]][[1]], res$n)
}

valid_inequalities <- function(system, points, incidence = FALSE, long = FALSE) {
  call <- sys.call()
  res <- validity_run(option_word("I", incidence = incidence, long = long, call = call), system, points, call)
  ieq_from_list(res$value, res$n)
}

points_per_inequality <- function(system, points, long = FALSE) {
  call <- sys.call()
  options <- option_word("C", long = long, call = call)
  system <- as_object(read_if_file(system, "ieq", "system", call), "ieq", "system", call)
  res <- validity_run(options, system, points, call)
  n <- res$n
  sets <- res$value[-1]
  structure(list(system = system,
                 violated = lapply(sets, function(s) poi_from_point_set(s[[1]], n)),
                 on = lapply(sets, function(s) poi_from_point_set(s[[2]], n))),
            class = "tuvex_per_inequality")
}

# Reads an input given as a file name, so that its rows can be shown with
# the result.
read_if_file <- function(x, kind, arg, call) {
  source <- as_source(x, kind, arg, call)
  if (is.null(source$path)) x else if (kind == "ieq") read_ieq(source$path) else read_poi(source$path)
}

validity_run <- function(options, system, points, call) {
  tuvex_run(options, list(as_source(system, "ieq", "system", call),
                          as_source(points, "poi", "points", call)), call)
}

format.tuvex_per_inequality <- function(x, ...) {
  rows <- system_lines(x$system)
  unlist(lapply(seq_along(rows), function(i) {
    c(sprintf("inequality %d: %s", i, rows[i]),
      point_summary("violated by", x$violated[[i]]),
      point_summary("on its hyperplane", x$on[[i]]))
  }))
}

# Lines naming the points of a set, or "none".
point_summary <- function(what, p) {
  lines <- c(if (nrow(p$conv)) paste0("    ", format_rows(p$conv)),
             if (nrow(p$cone)) paste0("    ", format_rows(p$cone), "  (direction)"))
  c(paste0("  ", what, ":", if (!length(lines)) " none"), lines)
}

print.tuvex_per_inequality <- function(x, ...) {
  writeLines(format(x))
  invisible(x)
}

# Which points satisfy a system: a logical per point, for the conv-points,
# then the cone-points of `points` (a cone-point satisfies the system when
# its direction stays within it: a.r <= 0 and e.r == 0).
contains <- function(system, points, long = FALSE) {
  call <- sys.call()
  points <- as_object(read_if_file(points, "poi", "points", call), "poi", "points", call)
  inside <- valid_points_of(system, points, long, call)
  key <- function(m) apply(m, 1L, paste, collapse = " ")
  c(key(points$conv) %in% key(inside$conv), key(points$cone) %in% key(inside$cone))
}
