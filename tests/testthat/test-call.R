test_that("calls leave no file in the working directory and keep their log", {
  local_workdir()
  p <- read_poi(write_poi(poi(rbind(c(0, 0), c(1, 1))), "p.poi"))
  expect_identical(dir(), "p.poi")
  log <- tuvex_log()
  expect_match(log, "log for -nothing -R .*p.poi", fixed = FALSE)
  expect_match(log, "number of conv-points  :    2", fixed = TRUE)
  # a failed call keeps the log with the message; no temporary directory is left
  before <- dir(tempdir())
  expect_error(ieq("x1 <= 1 <= 2"))
  expect_match(tuvex_log(), "lines.ieq, line 3 : invalid format\n$")
  expect_identical(dir(tempdir()), before)
  expect_identical(dir(), "p.poi")
})

test_that("errors of the library carry the user's call", {
  local_workdir()
  write_input("bad.ieq", "DIM = 1", "INEQUALITIES_SECTION", "x2 <= 1", "END")
  err <- tryCatch(read_ieq("bad.ieq"), error = identity)
  expect_identical(conditionMessage(err),
                   paste0(normalizePath("bad.ieq"), ", line 3 : only variable names x1,...,xdim allowed"))
  expect_identical(deparse(conditionCall(err)), "read_ieq(\"bad.ieq\")")
  expect_identical(class(err), c("tuvex_input_error", "tuvex_error", "error", "condition"))
  # bad values found before the library is called are input errors too
  err <- tryCatch(facets(rbind(c(1, NA))), error = identity)
  expect_identical(class(err), c("tuvex_input_error", "tuvex_error", "error", "condition"))
  expect_identical(deparse(conditionCall(err)), "facets(rbind(c(1, NA)))")
})

test_that("a call's result and log do not depend on the calls before it, failed ones included", {
  local_workdir()
  # every mode on good files and calls failing at every stage (dimension 3),
  # with inputs of other dimensions and the package's own door around them
  calls <- mode_workload(40)
  write_input("square.poi", "DIM=2", "CONV_SECTION", "0 0", "3 0", "0 3", "3 3", "1 1", "END")
  write_input("five.poi", "DIM=5", "CONV_SECTION", "0 0 0 0 0", "1 0 0 0 0", "0 1 0 0 0", "0 0 1 0 0",
              "0 0 0 1 0", "0 0 0 0 1", "1 1 1 1 1", "CONE_SECTION", "1 2 0 0 1", "END")
  # the integral-point walk without bounds, after walks with bounds
  write_input("nobounds.ieq", "DIM=2", "INEQUALITIES_SECTION", "-x1 <= 0", "-x2 <= 0", "x1 + x2 <= 2", "END")
  # a system file with every section
  use_fixture("rowless.ieq")
  calls <- c(calls, list(list("square.poi", "-Tv"), list("five.poi", "-T"), list("five.poi", "-D"),
                         list("nobounds.ieq", "-V", "nobounds.ieq"), list("nobounds.ieq", "-T"),
                         function() facets(rbind(c(0, 0, 0, 0, 0, 9), diag(6))),
                         function() vertices(ieq(c("x1 + x2 <= 4", "x1 >= 0", "x2 >= 0"))),
                         function() read_poi("late.poi"), function() read_ieq("rowless.ieq")))
  outcome <- function(call) {
    if (is.function(call)) return(list(value = tryCatch(call(), error = conditionMessage)))
    value <- tryCatch({
      utils::capture.output(v <- do.call(tuvex_call, call))  # the debug lines of some modes
      v
    }, error = conditionMessage)
    list(value = value, log = timeless_log(last_call_log()))
  }
  names(calls) <- vapply(calls, function(c) paste(if (is.function(c)) deparse(body(c)) else unlist(c), collapse = " "), "")
  forward <- lapply(calls, outcome)
  backward <- rev(lapply(rev(calls), outcome))
  # each call once more right after one that fails while reading and one
  # that overflows in the elimination
  after_failures <- lapply(calls, function(call) {
    for (failing in list(list("late.ieq", "-T"), list("over.ieq", "-T"))) try(outcome(failing), silent = TRUE)
    outcome(call)
  })
  for (name in names(calls)) {
    expect_identical(backward[[name]], forward[[name]], label = name)
    expect_identical(after_failures[[name]], forward[[name]], label = name)
  }
  expect_identical(forward[["nobounds.ieq -V nobounds.ieq"]]$value, "\nno bounds are given")
})
