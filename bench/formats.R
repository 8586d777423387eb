# Input writers for the three tools and output readers that bring every
# tool's result to one canonical exact form, so that results compare as sets.
#
# All numbers are handled as integer-valued doubles, which are exact below
# 2^53; every step checks that bound and stops rather than compare rounded
# values. Rows are kept in the peers' homogeneous form throughout:
#   inequality (b, c)  means  b + c . x >= 0      (tuvex's a . x <= b is (b, -a))
#   equation   (b, c)  means  b + c . x  = 0
#   vertex     (1, v)  and ray (0, r).

exact_limit <- 2^53

check_exact <- function(x) {
  if (any(!is.finite(x)) || any(abs(x) >= exact_limit))
    stop("value beyond the exactly representable range: cannot compare exactly", call. = FALSE)
  x
}

gcd_vec <- function(a, b) {
  n <- max(length(a), length(b))
  a <- rep_len(abs(a), n)
  b <- rep_len(abs(b), n)
  while (any(b > 0)) {
    i <- b > 0
    r <- a[i] %% b[i]
    a[i] <- b[i]
    b[i] <- r
  }
  a
}

# Parses "p" or "p/q" tokens into numerator and denominator vectors.
parse_rationals <- function(tokens) {
  parts <- strsplit(tokens, "/", fixed = TRUE)
  num <- as.numeric(vapply(parts, `[`, "", 1))
  den <- as.numeric(vapply(parts, function(p) if (length(p) > 1) p[2] else "1", ""))
  if (anyNA(num) || anyNA(den) || any(den == 0)) stop("not a rational number in: ", paste(tokens, collapse = " "))
  neg <- den < 0
  num[neg] <- -num[neg]
  den[neg] <- -den[neg]
  list(num = check_exact(num), den = check_exact(den))
}

# A row of rationals as its primitive integer multiple. sign: "keep" scales
# by a positive factor only; "first" also makes the first non-zero entry
# positive (equations, lines).
primitive_key <- function(num, den, sign = "keep") {
  l <- 1
  for (q in den) l <- check_exact(l / gcd_vec(l, q) * q)
  v <- check_exact(num * (l / den))
  g <- Reduce(gcd_vec, v, 0)
  if (g > 0) v <- v / g
  if (sign == "first") {
    nz <- which(v != 0)
    if (length(nz) > 0 && v[nz[1]] < 0) v <- -v
  }
  paste(format(v, scientific = FALSE, trim = TRUE), collapse = " ")
}

# A row of rationals in lowest terms, entry by entry (vertex coordinates).
fraction_key <- function(num, den) {
  g <- gcd_vec(num, den)
  g[g == 0] <- 1
  p <- format(num / g, scientific = FALSE, trim = TRUE)
  q <- den / g
  paste(ifelse(q == 1, p, paste0(p, "/", format(q, scientific = FALSE, trim = TRUE))), collapse = " ")
}

# Canonical key of one homogeneous row given as tokens; type is "ineq",
# "eq" (H rows) or "point" (V rows: vertex, ray, or line when linear).
row_key <- function(tokens, type, linear = FALSE) {
  r <- parse_rationals(tokens)
  if (type == "point") {
    if (linear) return(paste("line", primitive_key(r$num[-1], r$den[-1], "first")))
    if (r$num[1] == 0) return(paste("ray", primitive_key(r$num[-1], r$den[-1])))
    # a vertex (t, x) stands for x / t
    t <- r$num[1] / r$den[1]
    if (t != 1) {
      num <- r$num[-1] * r$den[1]
      den <- r$den[-1] * r$num[1]
      neg <- den < 0
      num[neg] <- -num[neg]
      den[neg] <- -den[neg]
      return(paste("vertex", fraction_key(check_exact(num), check_exact(den))))
    }
    return(paste("vertex", fraction_key(r$num[-1], r$den[-1])))
  }
  if (linear || type == "eq") return(paste("eq", primitive_key(r$num, r$den, "first")))
  paste("ineq", primitive_key(r$num, r$den))
}

int_text <- function(x) format(x, scientific = FALSE, trim = TRUE)

# --- writers -------------------------------------------------------------

# Points (one per row of an integer matrix) as a tuvex .poi file.
write_poi <- function(path, pts) {
  rows <- apply(pts, 1, function(p) paste(int_text(p), collapse = " "))
  writeLines(c(sprintf("DIM = %d", ncol(pts)), "CONV_SECTION", rows, "END"), path)
}

# The same points as a V-representation for cdd and lrs.
write_ext <- function(path, pts) {
  rows <- apply(pts, 1, function(p) paste(c("1", int_text(p)), collapse = " "))
  writeLines(c("V-representation", "begin", sprintf("%d %d integer", nrow(pts), ncol(pts) + 1), rows, "end"), path)
}

# The system A x <= b (integer matrix and vector) as a tuvex .ieq file, with a
# valid point given as "p" or "p/q" strings (NULL: none, the origin is used).
write_ieq <- function(path, A, b, valid = NULL) {
  term <- function(a, j) {
    if (a == 0) return("")
    mag <- if (abs(a) == 1) "" else paste0(int_text(abs(a)), " ")
    paste0(if (a < 0) " - " else " + ", mag, "x", j)
  }
  rows <- vapply(seq_len(nrow(A)), function(i) {
    lhs <- paste0(vapply(seq_len(ncol(A)), function(j) term(A[i, j], j), ""), collapse = "")
    lhs <- sub("^ \\+ ", "", sub("^ - ", "-", lhs))
    if (!nzchar(lhs)) lhs <- "0"
    paste(lhs, "<=", int_text(b[i]))
  }, "")
  head <- sprintf("DIM = %d", ncol(A))
  if (!is.null(valid)) head <- c(head, "VALID", paste(valid, collapse = " "))
  writeLines(c(head, "INEQUALITIES_SECTION", rows, "END"), path)
}

# The same system as an H-representation for cdd and lrs: rows (b, -A).
write_ine <- function(path, A, b) {
  rows <- vapply(seq_len(nrow(A)), function(i) paste(int_text(c(b[i], -A[i, ])), collapse = " "), "")
  writeLines(c("H-representation", "begin", sprintf("%d %d integer", nrow(A), ncol(A) + 1), rows, "end"), path)
}

# --- readers: each returns the sorted unique canonical keys ----------------

# Facets printed by tuvex (.ieq text on standard output).
read_tuvex_ieq <- function(path) {
  lines <- readLines(path, warn = FALSE)
  start <- match("INEQUALITIES_SECTION", lines)
  stop_at <- match("END", lines)
  if (is.na(start) || is.na(stop_at)) stop("no system in ", path)
  body <- lines[seq_len(stop_at - start - 1) + start]
  body <- sub("#.*$", "", body)
  n <- as.integer(sub("^DIM = ", "", lines[1]))
  keys <- vapply(body, function(line) {
    m <- regmatches(line, regexec("^(.*) (<=|==) (\\S+)\\s*$", line))[[1]]
    if (length(m) != 4) stop("cannot read the row: ", line)
    coef <- rep("0", n)
    terms <- regmatches(m[2], gregexpr("(^|[+-]) *([0-9/]+ )?x[0-9]+", m[2]))[[1]]
    for (t in terms) {
      tm <- regmatches(t, regexec("^([+-]?) *([0-9/]+ )?x([0-9]+)$", t))[[1]]
      mag <- if (nzchar(tm[3])) trimws(tm[3]) else "1"
      j <- as.integer(tm[4])
      coef[j] <- if (tm[2] == "-") mag else paste0("-", mag)  # c = -a
    }
    row_key(c(m[4], coef), if (m[3] == "==") "eq" else "ineq")
  }, "", USE.NAMES = FALSE)
  sort(unique(keys))
}

# Vertices and rays printed by tuvex (.poi text on standard output).
read_tuvex_poi <- function(path) {
  lines <- readLines(path, warn = FALSE)
  lines <- trimws(sub("#.*$", "", lines))
  keys <- character()
  section <- ""
  for (line in lines[-1]) {
    if (line %in% c("CONE_SECTION", "CONV_SECTION")) {
      section <- line
    } else if (line == "END") {
      break
    } else if (nzchar(line)) {
      lead <- if (section == "CONE_SECTION") "0" else "1"
      keys <- c(keys, row_key(c(lead, strsplit(line, "\\s+")[[1]]), "point"))
    }
  }
  sort(unique(keys))
}

# Output of cdd or lrs: the rows between "begin" and "end", with the
# linearity line that marks equations (H) or lines (V). When lrs restarts with
# wider arithmetic it breaks off its block (no "end"), prints a new header and
# "begin", and prints the rows again; the set keeps one of each.
read_peer <- function(path) {
  lines <- trimws(readLines(path, warn = FALSE))
  kind <- if (any(lines == "H-representation")) "H" else if (any(lines == "V-representation")) "V" else stop("no representation in ", path)
  keys <- character()
  linear <- integer()
  i <- 1
  while (i <= length(lines)) {
    line <- lines[i]
    if (startsWith(line, "linearity")) {
      linear <- as.integer(strsplit(line, "\\s+")[[1]][-(1:2)])
    } else if (line == "begin") {
      i <- i + 2  # skip the size line
      row <- 0
      while (i <= length(lines) && lines[i] != "end") {
        if (lines[i] == "begin") {
          i <- i + 1  # a restart: skip the new size line, count rows anew
          row <- 0
        } else if (startsWith(lines[i], "linearity")) {
          linear <- as.integer(strsplit(lines[i], "\\s+")[[1]][-(1:2)])
        } else if (grepl("^[-+0-9]", lines[i])) {
          row <- row + 1
          tokens <- strsplit(lines[i], "\\s+")[[1]]
          keys <- c(keys, row_key(tokens, if (kind == "H") "ineq" else "point", row %in% linear))
        }
        i <- i + 1
      }
      linear <- integer()
    }
    i <- i + 1
  }
  sort(unique(keys))
}
