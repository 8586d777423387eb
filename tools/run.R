# The main job on the bundled example: the dimension and the facets of the
# unit cube, from its point file.
library(rTuvex)
example <- system.file("extdata", "cube.poi", package = "rTuvex")
work <- tempfile("tuvex-run-")
dir.create(work)
invisible(file.copy(example, work))
old <- setwd(work)

# One inequality or equation per line, from numerator and denominator matrices.
show_rows <- function(num, den, relation) {
  if (is.null(num) || nrow(num) == 0) return(invisible())
  n <- ncol(num) - 1
  for (i in seq_len(nrow(num))) {
    value <- ifelse(den[i, ] == 1, num[i, ], paste0(num[i, ], "/", den[i, ]))
    coef <- ifelse(value == "1", "", ifelse(value == "-1", "-", paste0(value, "*")))
    terms <- paste0(coef[1:n], "x", 1:n)[num[i, 1:n] != 0]
    cat("  ", paste(terms, collapse = " + "), relation, value[n + 1], "\n")
  }
}

d <- .Call("rTuvexInterface", "cube.poi", "-D", NULL, PACKAGE = "rTuvex")
cat("Dimension of the hull of", basename(example), ":", d[[2]], "\n")
show_rows(d[[3]], d[[4]], "==")

f <- .Call("rTuvexInterface", "cube.poi", "-T", NULL, PACKAGE = "rTuvex")
cat("Equations of the affine hull:", nrow(f[[4]]), "\n")
show_rows(f[[4]], f[[5]], "==")
cat("Facets:", nrow(f[[6]]), "\n")
show_rows(f[[6]], f[[7]], "<=")
setwd(old)
