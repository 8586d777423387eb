# Objects from the result lists of the library. Element 1 of each list is its
# kind code: 0 ieq list, 1 poi list, 2 dim list, 3 validity list.

kind_code <- function(l) l[[1]][1]

# Canonical matrix of a numerator/denominator pair, or an empty one.
pair_matrix <- function(num, den, ncol) {
  if (is.null(num)) matrix(character(), 0L, ncol) else rational_from_parts(num, den)
}

ieq_from_list <- function(l, n) {
  stopifnot(kind_code(l) == 0L)
  valid <- if (is.null(l[[2]])) NULL else as.vector(rational_from_parts(l[[2]], l[[3]]))
  if (all(valid == "0")) valid <- NULL
  new_ieq(pair_matrix(l[[4]], l[[5]], n + 1L), pair_matrix(l[[6]], l[[7]], n + 1L), valid, n,
          incidence = l[[8]])
}

poi_from_list <- function(l, n) {
  stopifnot(kind_code(l) == 1L)
  new_poi(pair_matrix(l[[4]], l[[5]], n), pair_matrix(l[[2]], l[[3]], n), n, incidence = l[[6]])
}

# A point-set list of the validity tools (cone-points, then conv-points, as
# numerator/denominator pairs), or NULL for no point.
poi_from_point_set <- function(l, n) {
  if (is.null(l)) return(new_poi(NULL, NULL, n))
  new_poi(pair_matrix(l[[3]], l[[4]], n), pair_matrix(l[[1]], l[[2]], n), n)
}

dim_from_list <- function(l, n) {
  stopifnot(kind_code(l) == 2L)
  structure(list(dimension = l[[2]][1], equations = pair_matrix(l[[3]], l[[4]], n + 1L)),
            class = "tuvex_dim")
}

# Object of a kind-0 or kind-1 list.
result_object <- function(res) {
  switch(as.character(kind_code(res$value)),
         "0" = ieq_from_list(res$value, res$n),
         "1" = poi_from_list(res$value, res$n))
}
