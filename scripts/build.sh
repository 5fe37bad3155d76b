#!/usr/bin/env bash
# Configures and builds one of the project's build trees, incrementally.
#   bash scripts/build.sh test|release [extra arguments for cmake --build]
#     test     build/test     clang, Debug, Address- and UndefinedBehaviorSanitizer, coverage for
#                             libFuzzer: tests, benchmarks and fuzz targets from one compile
#     release  build/release  Release: the program and the benchmarks
# VELLUMOR_BUILD_ROOT moves the build trees elsewhere (default: <source root>/build).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${VELLUMOR_BUILD_ROOT:-$ROOT/build}
kind=${1:?usage: build.sh test|release [cmake --build arguments]}
shift

# ccache keys on paths relative to the source root, so a fresh clone in another folder hits the
# cache that an earlier build filled for what compiles without a precompiled header (the release
# build); clang's precompiled headers hold the folder they were made in, so the test build's
# objects are found again only in the same folder.
export CCACHE_BASEDIR=$ROOT
export CCACHE_NOHASHDIR=1
# Without these, ccache declines every compile that uses a precompiled header (clang's carry no
# timestamp, see cmake/Toolchain.cmake, so the header's contents decide).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# On a miss, ccache takes the headers from the compiler's dependency file (Ninja asks for one)
# instead of running the preprocessor first: a cold build (as CI's) compiles each file once.
export CCACHE_DEPEND=1

compiler=()
case $kind in
  test)
    # One compile serves the tests and the fuzz targets: only clang has libFuzzer, and its
    # coverage instrumentation costs the tests little. Debug information is line tables only:
    # the sanitizers' reports and a debugger's backtrace keep file and line, while the types and
    # variables of full debug information made the objects larger and the links slower.
    compiler=(CC=clang CXX=clang++)
    options=(-DCMAKE_BUILD_TYPE=Debug -DVELLUMOR_SANITIZE=address,undefined
             -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only
             -DVELLUMOR_TESTS=ON -DVELLUMOR_BENCH=ON -DVELLUMOR_FUZZ=ON) ;;
  release)
    options=(-DCMAKE_BUILD_TYPE=Release -DVELLUMOR_SANITIZE=
             -DVELLUMOR_TESTS=OFF -DVELLUMOR_BENCH=ON -DVELLUMOR_FUZZ=OFF) ;;
  *)
    echo "build.sh: unknown build '$kind' (test or release)" >&2
    exit 2 ;;
esac

dir=$BUILD_ROOT/$kind
# A configured tree is not configured again: Ninja re-runs CMake by itself when a CMakeLists.txt
# or a globbed folder changes, so a build with nothing to do returns at once. A tree configured
# with other settings (an older version of this script) starts afresh, as a compiler change needs.
settings="${compiler[*]} ${options[*]}"
if [[ -f $dir/CMakeCache.txt && "$(cat "$dir/.build-settings" 2>/dev/null)" != "$settings" ]]; then
  rm -rf "$dir"
fi
if [[ ! -f $dir/build.ninja || ! -f $dir/CMakeCache.txt ]]; then
  env "${compiler[@]}" cmake -S "$ROOT" -B "$dir" -G Ninja --log-level=WARNING "${options[@]}" \
    >/dev/null
  echo "$settings" >"$dir/.build-settings"
fi
cmake --build "$dir" -j "$(nproc)" "$@"
