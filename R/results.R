# Objects from the result lists of the library. Element 1 of each list is its
# kind code: 0 ieq list, 1 poi list, 2 dim list, 3 validity list. The door of
# the R functions hands each rational matrix over as one character matrix of
# canonical texts, in the place of its numerators (that of its denominators
# holding NULL).

kind_code <- function(l) l[[1]][1]

# A rational matrix of a list, or an empty one.
result_matrix <- function(x, ncol) {
  if (is.null(x)) matrix(character(), 0L, ncol) else x
}

ieq_from_list <- function(l, n) {
  stopifnot(kind_code(l) == 0L)
  valid <- if (is.null(l[[2]])) NULL else as.vector(l[[2]])
  if (all(valid == "0")) valid <- NULL
  new_ieq(result_matrix(l[[4]], n + 1L), result_matrix(l[[6]], n + 1L), valid, n, incidence = l[[8]])
}

poi_from_list <- function(l, n) {
  stopifnot(kind_code(l) == 1L)
  new_poi(result_matrix(l[[4]], n), result_matrix(l[[2]], n), n, incidence = l[[6]])
}

# A point-set list of the validity tools (cone-points, then conv-points), or
# NULL for no point.
poi_from_point_set <- function(l, n) {
  if (is.null(l)) return(new_poi(NULL, NULL, n))
  new_poi(result_matrix(l[[3]], n), result_matrix(l[[1]], n), n)
}

dim_from_list <- function(l, n) {
  stopifnot(kind_code(l) == 2L)
  structure(list(dimension = l[[2]][1], equations = result_matrix(l[[3]], n + 1L)), class = "tuvex_dim")
}

# Object of a kind-0 or kind-1 list.
result_object <- function(res) {
  switch(as.character(kind_code(res$value)),
         "0" = ieq_from_list(res$value, res$n),
         "1" = poi_from_list(res$value, res$n))
}
