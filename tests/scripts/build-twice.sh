#!/usr/bin/env bash
# scripts/build.sh configures a build tree once: run twice on a fresh tree, the second run leaves
# the configuration alone (the cache and the Ninja file keep their contents and times).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/build-twice-XXXXXX")
trap 'rm -rf "$BUILD_ROOT"' EXIT
export VELLUMOR_BUILD_ROOT=$BUILD_ROOT

# The "help" target lists the targets without compiling anything.
bash "$ROOT/scripts/build.sh" release --target help >/dev/null
stamp() { stat -c '%n %Y.%y %s' "$BUILD_ROOT/release/CMakeCache.txt" "$BUILD_ROOT/release/build.ninja"; }
first=$(stamp)
bash "$ROOT/scripts/build.sh" release --target help >/dev/null
second=$(stamp)
if [[ $first != "$second" ]]; then
  echo "the second run configured the tree again:"
  echo "$first"
  echo "$second"
  exit 1
fi
echo "configured once"
