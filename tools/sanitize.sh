#!/usr/bin/env bash
# Builds the package with AddressSanitizer and UndefinedBehaviorSanitizer from
# a clean copy of the tree (so the normal build's objects stay untouched) and
# runs the whole test suite against it with the sanitizer runtime preloaded.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/lib"
# the tree as it is: tracked files with their edits, and new files not ignored
git -C "$top" ls-files -z --cached --others --exclude-standard | (cd "$top" && xargs -0 cp --parents -t "$work/src")
R_MAKEVARS_USER="$top/tools/sanitize.mk" MAKEFLAGS=-j8 \
  R CMD INSTALL --no-test-load --library="$work/lib" "$work/src" >"$work/install.log" 2>&1 && grep -q -- -fsanitize=address "$work/install.log" ||
  { cat "$work/install.log"; exit 1; }
asan=$(g++ -print-file-name=libasan.so)
ubsan=$(g++ -print-file-name=libubsan.so)
cd "$work/src"
# R itself leaks by design at exit; leaks of the library are checked with valgrind.
# The resident size of a sanitized process includes the quarantine of freed
# blocks, so the test of a flat resident size is left to the plain build.
TUVEX_SANITIZED=1 \
LD_PRELOAD="$asan $ubsan" \
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allow_user_segv_handler=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
R_LIBS="$work/lib" Rscript tools/test.R >"$work/test.log" 2>&1 && status=0 || status=$?
cat "$work/test.log"
if grep -q -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/test.log"; then
  echo "sanitizer reports found"
  exit 1
fi
exit "$status"
