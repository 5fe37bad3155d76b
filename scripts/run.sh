#!/usr/bin/env bash
# Builds the program (Release, build/release) and starts it from the build tree, which has the
# installed layout (bin/ beside the program's data folders). Arguments go to the program.
#   VELLUMOR_BUILD_ROOT  where the build trees go (default: <source root>/build)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${VELLUMOR_BUILD_ROOT:-$ROOT/build}

# The program's target and executable name (build/release/bin/$PROGRAM); empty while the
# program has no start-up.
PROGRAM=""

bash "$ROOT/scripts/install-deps.sh"

if [[ -z $PROGRAM ]]; then
  bash "$ROOT/scripts/build.sh" release
  echo "run.sh: the build succeeded, but the program cannot start yet:" \
       "its start-up and windows are not built yet (only the libraries below them)."
  exit 0
fi

bash "$ROOT/scripts/build.sh" release --target "$PROGRAM"
exec "$BUILD_ROOT/release/bin/$PROGRAM" "$@"
