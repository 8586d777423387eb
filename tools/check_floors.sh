#!/usr/bin/env bash
# Fails when a source file includes a module above its own floor. Floors,
# bottom up: base < arith < io < engine < rlists < entry, valid, cones < the R
# glue (r_*.cpp and the files in src/ itself) and the command-line tool.
# The unit tests may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

floor() {
    case "$1" in
        base) echo 0 ;; arith) echo 1 ;; io) echo 2 ;; engine) echo 3 ;; rlists) echo 4 ;;
        entry | valid | cones) echo 5 ;; *) echo 9 ;;
    esac
}

bad=0
while IFS= read -r file; do
    module=$(echo "$file" | cut -d/ -f2)
    base_name=$(basename "$file")
    if [ "$module" = tests ]; then continue; fi
    case "$base_name" in r_*) own=6 ;; *) own=$(floor "$module") ;; esac
    [ "$(dirname "$file")" = src ] && own=6
    while IFS= read -r included; do
        target=${included%%/*}
        if [ "$(floor "$target")" -gt "$own" ]; then
            echo "$file includes $included, a floor above its own" >&2
            bad=1
        fi
    done < <(sed -n 's/^#include "\([a-z_]*\/[^"]*\)".*/\1/p' "$file")
done < <(find src -name '*.cpp' -o -name '*.h' | sort)
[ "$bad" -eq 0 ] && echo "include floors: ok"
exit "$bad"
