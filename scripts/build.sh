#!/usr/bin/env bash
# Configures and builds one of the project's build trees, incrementally.
#   bash scripts/build.sh test|fuzz|release [extra arguments for cmake --build]
#     test     build/test     Debug, Address- and UndefinedBehaviorSanitizer: tests, benchmarks
#     fuzz     build/fuzz     clang, libFuzzer and the same sanitizers: the fuzz targets only
#     release  build/release  Release: the program and the benchmarks
# VELLUMOR_BUILD_ROOT moves the build trees elsewhere (default: <source root>/build).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${VELLUMOR_BUILD_ROOT:-$ROOT/build}
kind=${1:?usage: build.sh test|fuzz|release [cmake --build arguments]}
shift

# ccache keys on paths relative to the source root, so a fresh clone in another folder (as CI
# makes) hits the cache that an earlier build filled.
export CCACHE_BASEDIR=$ROOT
export CCACHE_NOHASHDIR=1

compiler=()
targets=()
case $kind in
  test)
    options=(-DCMAKE_BUILD_TYPE=Debug -DVELLUMOR_SANITIZE=address,undefined
             -DVELLUMOR_TESTS=ON -DVELLUMOR_BENCH=ON -DVELLUMOR_FUZZ=OFF) ;;
  fuzz)
    compiler=(CC=clang CXX=clang++)
    targets=(--target fuzzers)
    options=(-DCMAKE_BUILD_TYPE=Debug -DVELLUMOR_SANITIZE=address,undefined
             -DVELLUMOR_TESTS=OFF -DVELLUMOR_BENCH=OFF -DVELLUMOR_FUZZ=ON) ;;
  release)
    options=(-DCMAKE_BUILD_TYPE=Release -DVELLUMOR_SANITIZE=
             -DVELLUMOR_TESTS=OFF -DVELLUMOR_BENCH=ON -DVELLUMOR_FUZZ=OFF) ;;
  *)
    echo "build.sh: unknown build '$kind' (test, fuzz or release)" >&2
    exit 2 ;;
esac

dir=$BUILD_ROOT/$kind
# A configured tree is not configured again: Ninja re-runs CMake by itself when a CMakeLists.txt
# or a globbed folder changes, so a build with nothing to do returns at once.
if [[ ! -f $dir/build.ninja || ! -f $dir/CMakeCache.txt ]]; then
  env "${compiler[@]}" cmake -S "$ROOT" -B "$dir" -G Ninja --log-level=WARNING "${options[@]}" \
    >/dev/null
fi
cmake --build "$dir" -j "$(nproc)" "${targets[@]}" "$@"
