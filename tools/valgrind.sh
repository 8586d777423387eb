#!/usr/bin/env bash
# Runs R under valgrind (memcheck) on rounds of calls of every mode, good ones
# and ones that end in an error, and fails on any definitely lost block or
# memory error whose stack passes through the library.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
command -v valgrind >/dev/null || { apt-get update -qq && apt-get install -y -qq valgrind >/dev/null; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/lib"
# the tree as it is: tracked files with their edits, and new files not ignored
git -C "$top" ls-files -z --cached --others --exclude-standard | (cd "$top" && xargs -0 cp --parents -t "$work/src")
R_MAKEVARS_USER="$top/tools/valgrind.mk" MAKEFLAGS=-j8 \
  R CMD INSTALL --no-test-load --library="$work/lib" "$work/src" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
cd "$work/src"
log="$work/valgrind.log"
R_LIBS="$work/lib" R --vanilla --no-echo -d "valgrind --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --num-callers=40 --track-origins=yes --log-file=$log" \
  -f tools/valgrind.R >"$work/r.log" 2>&1 || { cat "$work/r.log"; cat "$log"; exit 1; }
grep "valgrind workload" "$work/r.log"
# One valgrind report per record (records end at a "==pid== " line without
# text); keep those of the library, each cut to its first 16 lines.
lib='(tuvex::|rTuvexInterface|rConeReduction|getMaxINT|rTuvex\.so)'
kind='(definitely lost|Invalid|uninitialised|Mismatched|overlap|Syscall param)'
reports=$(awk -v lib="$lib" -v kind="$kind" '
  function flush() { if (rec ~ lib && rec ~ kind) print head; rec = head = ""; n = 0 }
  /^==[0-9]+== $/ { flush(); next }
  { rec = rec $0 "\n"; if (n++ < 16) head = head $0 "\n" }
  END { flush() }
' "$log")
grep -E "definitely lost:|ERROR SUMMARY" "$log" | sed 's/^==[0-9]*== *//'
if [ -n "$reports" ]; then
  echo "$reports"
  echo "valgrind: reports from the library"
  exit 1
fi
echo "valgrind: no report from the library"
