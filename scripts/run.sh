#!/usr/bin/env bash
# Builds the program (Release, build/release) and starts it from the build tree, which has the
# installed layout (bin/ beside the program's data folders). Arguments go to the program.
#   VELLUMOR_BUILD_ROOT  where the build trees go (default: <source root>/build)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${VELLUMOR_BUILD_ROOT:-$ROOT/build}

# The program's target and executable name (build/release/bin/$PROGRAM).
PROGRAM=quoravel-vellumor

bash "$ROOT/scripts/install-deps.sh"

bash "$ROOT/scripts/build.sh" release --target "$PROGRAM"
exec "$BUILD_ROOT/release/bin/$PROGRAM" "$@"
