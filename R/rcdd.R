# rcdd's matrices: an H-representation has rows [l, b, -a] for b - a.x >= 0
# (an equation where the linearity l is 1); a V-representation has rows
# [l, b, v]: a point where b is 1, a ray where b is 0, a line where l is 1.
# Their attribute "representation" says which one a matrix is.

as_rcdd <- function(x) {
  call <- sys.call()
  x <- as_object(x, "any", "x", call)
  if (inherits(x, "tuvex_ieq")) {
    rows <- rbind(x$equations, x$inequalities)
    n <- ieq_dim(x)
    m <- cbind(rep(c("1", "0"), c(nrow(x$equations), nrow(x$inequalities))), rows[, n + 1L],
               negated(rows[, seq_len(n), drop = FALSE]))
    attr(m, "representation") <- "H"
  } else {
    m <- cbind("0", rep(c("1", "0"), c(nrow(x$conv), nrow(x$cone))), rbind(x$conv, x$cone))
    attr(m, "representation") <- "V"
  }
  m
}

# Negated canonical strings, keeping the shape.
negated <- function(s) {
  s[] <- ifelse(s == "0", "0", ifelse(startsWith(s, "-"), substring(s, 2L), paste0("-", s)))
  s
}

# The object of an rcdd matrix, refused where it is not of the kind wanted.
from_rcdd_matrix <- function(x, kind, arg, call) {
  form <- attr(x, "representation")
  if (!identical(form, "H") && !identical(form, "V"))
    tuvex_stop(call, "`", arg, "` has the attribute \"representation\" but it is neither \"H\" nor \"V\"")
  if (kind == "ieq" && form == "V")
    tuvex_stop(call, "`", arg, "` is an rcdd V-representation (points and rays), not a system: ",
               "convert it with poi()")
  if (kind == "poi" && form == "H")
    tuvex_stop(call, "`", arg, "` is an rcdd H-representation (a system), not a point set: ",
               "convert it with ieq()")
  attr(x, "representation") <- NULL
  m <- rational_matrix(x, arg, call)
  if (ncol(m) < 3L)
    tuvex_stop(call, "`", arg, "` must have the columns of an rcdd matrix: linearity, then ",
               if (form == "H") "b, then -a" else "the point-or-ray marker, then the coordinates")
  bad <- which(!m[, 1] %in% c("0", "1"))
  if (length(bad)) tuvex_stop(call, "`", arg, "`, row ", bad[1], ": the linearity column must hold 0 or 1")
  line <- m[, 1] == "1"
  rest <- m[, -(1:2), drop = FALSE]
  if (form == "H") {
    rows <- cbind(negated(rest), m[, 2])
    return(new_ieq(rows[line, , drop = FALSE], rows[!line, , drop = FALSE], NULL, ncol(rest)))
  }
  bad <- which(!m[, 2] %in% c("0", "1") | line & m[, 2] != "0")
  if (length(bad))
    tuvex_stop(call, "`", arg, "`, row ", bad[1], ": the second column of a V-representation must hold ",
               "1 for a point, 0 for a ray or a line")
  point <- m[, 2] == "1"
  new_poi(rest[point, , drop = FALSE],
          rbind(rest[!point & !line, , drop = FALSE], rest[line, , drop = FALSE],
                negated(rest[line, , drop = FALSE])), ncol(rest))
}
