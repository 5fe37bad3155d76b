#!/usr/bin/env bash
# Runs the window tests (CTest label "gui") while busy loops keep every core occupied, as on a
# machine that builds and tests other work at the same time: the tests' waits rest on conditions,
# not on time, so they must pass there too, and within the same limit per test as in
# scripts/test.sh, so that a green run here means the test script passes under that load. Five
# loops a core is the load every suite stays under half its limit at. The loops are this
# script's own processes, ended by their process ids when it exits, however it exits. The test
# tree must be built.
#   VELLUMOR_STRESS_LOOPS_PER_CORE  busy loops to run on each core (default: 5)
#   VELLUMOR_STRESS_LOOPS  busy loops to run in all (default: the loops a core times the cores)
#   VELLUMOR_STRESS_LABELS the CTest labels of the tests run, as a regular expression (default:
#                          gui; "." for every test)
#   VELLUMOR_BUILD_ROOT    where the build trees are (default: <source root>/build)
#   VELLUMOR_TEST_TIMEOUT  the limit of one test in seconds (default: scripts/test-limit.sh)
# At its end it names the slowest tests and the share of the limit the slowest took.
# Further arguments go to CTest (e.g. -R Table, --repeat until-fail:3).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${VELLUMOR_BUILD_ROOT:-$ROOT/build}
CORES=$(nproc)
PER_CORE=${VELLUMOR_STRESS_LOOPS_PER_CORE:-5}
LOOPS=${VELLUMOR_STRESS_LOOPS:-$((CORES * PER_CORE))}
LABELS=${VELLUMOR_STRESS_LABELS:-gui}
# shellcheck source=scripts/test-limit.sh
source "$ROOT/scripts/test-limit.sh"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"

if [[ ! -d $BUILD_ROOT/test ]]; then
  echo "stress-gui.sh: no test tree in $BUILD_ROOT/test; run scripts/build.sh test first" >&2
  exit 2
fi

loop_pids=()
ctest_pid=
stop_all() {
  [[ -z $ctest_pid ]] || kill "$ctest_pid" 2>/dev/null || true
  ((${#loop_pids[@]} == 0)) || kill "${loop_pids[@]}" 2>/dev/null || true
  ((${#loop_pids[@]} == 0)) || wait "${loop_pids[@]}" 2>/dev/null || true
  loop_pids=()
}
trap stop_all EXIT
# A signal ends the script through its exit, so the loops go with it.
trap 'exit 130' INT
trap 'exit 143' TERM HUP

for ((i = 0; i < LOOPS; i++)); do
  # A subshell spinning on a builtin: no child of its own that could outlive it.
  (while :; do :; done) &
  loop_pids+=($!)
done
echo "stress-gui.sh: $LOOPS busy loops on $CORES cores (pids ${loop_pids[*]})"

start=$SECONDS
status=0
# In the background, so that a signal to this script is handled at once instead of after the run.
ctest_log=$BUILD_ROOT/test/stress-gui.log
ctest --test-dir "$BUILD_ROOT/test" -L "$LABELS" -j "$CORES" --timeout "$VELLUMOR_TEST_TIMEOUT" \
  --output-on-failure --output-log "$ctest_log" "$@" &
ctest_pid=$!
wait "$ctest_pid" || status=$?
ctest_pid=
bash "$ROOT/scripts/slowest-suites.sh" "$ctest_log" 10 "$VELLUMOR_TEST_TIMEOUT"
echo "stress-gui.sh: tests labelled \"$LABELS\" $( ((status == 0)) && echo passed || echo FAILED) in $((SECONDS - start)) s under $LOOPS busy loops"
exit "$status"
