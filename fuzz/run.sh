#!/usr/bin/env bash
# Builds the fuzz target with libFuzzer (clang 14 from Debian, installed when
# missing) and runs it for FUZZ_SECONDS (default 60) from a corpus seeded with
# the test fixtures. Crashes are left in build/fuzz/ as crash-* files.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
if ! command -v clang++-14 >/dev/null || [ ! -e /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a ]; then
  apt-get update -qq && apt-get install -y -qq clang-14 libclang-rt-14-dev >/dev/null
fi
out="$top/build/fuzz"
mkdir -p "$out/obj" "$out/corpus" "$out/work"
flags="-std=c++17 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I$top/src"
objs=()
for src in $(cd "$top" && ls src/*/*.cpp | grep -v '/r_' | grep -v '^src/tests/'); do
  obj="$out/obj/$(echo "$src" | tr / _).o"
  # rebuilt when its source or any header is newer (headers hold inline code)
  if [ ! -e "$obj" ] || [ "$top/$src" -nt "$obj" ] || [ -n "$(find "$top/src" -name '*.h' -newer "$obj" | head -1)" ]; then
    clang++-14 $flags -c "$top/$src" -o "$obj"
  fi
  objs+=("$obj")
done
clang++-14 $flags -fsanitize=fuzzer "$top/fuzz/fuzz_tuvex.cpp" "${objs[@]}" -o "$out/fuzz_tuvex"
# seeds: every fixture under every transformation word (selector byte first),
# and every pair of a system and a point file under every validity word
files=("$top"/tests/testthat/fixtures/*.poi "$top"/tests/testthat/fixtures/*.ieq "$top"/inst/extdata/* "$top"/fuzz/seeds/*)
byte() { printf "\\$(printf %03o "$1")"; }
i=0
for f in "${files[@]}"; do
  [ -e "$f" ] || continue
  for sel in $(seq 0 12); do
    case "$f" in *.ieq) b=$((sel | 128)) ;; *) b=$sel ;; esac
    { byte $b; cat "$f"; } > "$out/corpus/seed-$i-$sel"
  done
  i=$((i + 1))
done
for s in "${files[@]}"; do
  case "$s" in *.ieq) ;; *) continue ;; esac
  { byte $((17 | 128)); cat "$s"; } > "$out/corpus/seed-$i-V"
  i=$((i + 1))
  for p in "${files[@]}"; do
    case "$p" in *.poi) ;; *) continue ;; esac
    for sel in 13 14 15 16; do
      { byte $((sel | 128)); cat "$s"; byte 30; cat "$p"; } > "$out/corpus/seed-$i-$sel-ieq"
      { byte $sel; cat "$p"; byte 30; cat "$s"; } > "$out/corpus/seed-$i-$sel-poi"
    done
    i=$((i + 1))
  done
done
# cone reduction: columns, generator rows, query rows, labels, cells (flags, value)
printf '\022\001\004\002\000\001\001\001\000\001\000\001\000\000\000\000\000\000\000\001\000\001\000\000\000\002\000\003\002\004\000\001' \
  > "$out/corpus/seed-cones-2d"
printf '\022\002\005\003\003\001\001\001\001\000\001\000\001\000\001\000\000\000\000\000\000\000\001\000\000\000\000\000\001\000\000\000\000\000\001\000\377\000\377\000\377\000\005\000\005\000\005\001\177\377\377\377\000\000\000\000\000\000\000\000' \
  > "$out/corpus/seed-cones-3d"
cd "$out/work"
ln -sf /dev/null tuvex.log  # the log of every run goes nowhere
ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1 \
  "$out/fuzz_tuvex" -max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=8192 \
  -artifact_prefix="$out/" "$out/corpus"
