#!/usr/bin/env bash
# Builds the Release tree (build/release) and runs every benchmark program in it, one after the
# other. Arguments go to each program, e.g. --benchmark_filter=UTF8 or --benchmark_format=json.
#   VELLUMOR_BUILD_ROOT  where the build trees go (default: <source root>/build)
#   GDK_SCALE=2          draws as on a high-density screen, for the drawing benchmarks' costs at
#                        twice the pixels beside those of a run without it
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${VELLUMOR_BUILD_ROOT:-$ROOT/build}

bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh" release

failed=0
count=0
for program in "$BUILD_ROOT"/release/bench/*Bench; do
  [[ -f $program && -x $program ]] || continue
  count=$((count + 1))
  echo "== $(basename "$program")"
  "$program" "$@" || { echo "bench.sh: $(basename "$program") failed" >&2; failed=1; }
done
if ((count == 0)); then
  echo "bench.sh: no benchmark programs (bench/*Bench.cpp) yet"
fi
exit "$failed"
