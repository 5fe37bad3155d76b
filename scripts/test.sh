#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer (benchmarks are
# built, not run; the fuzz targets come from the same compile), runs each fuzz target briefly on
# its corpus, then runs every CTest test. CTest's summary is the last line of test output; any failure makes the exit non-zero.
#   VELLUMOR_FUZZ_SECONDS  time per fuzz target (default: 20, less when the targets would keep
#                          every core busy for more than two minutes, but at least 5)
#   VELLUMOR_BUILD_ROOT    where the build trees go (default: <source root>/build)
#   VELLUMOR_TEST_TIMEOUT  the limit of one test in seconds (default: scripts/test-limit.sh);
#                          the tests' hang guards derive from it
# At its end it names the ten slowest tests with their share of the tightest limit a suite runs
# under, so that a suite creeping towards it shows before it fails.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${VELLUMOR_BUILD_ROOT:-$ROOT/build}
JOBS=$(nproc)
FUZZ_SECONDS=${VELLUMOR_FUZZ_SECONDS:-}
# shellcheck source=scripts/test-limit.sh
source "$ROOT/scripts/test-limit.sh"

# The toolkit's libraries keep allocations until exit (tests/lsan.supp names them); the
# CTest tests carry the same setting, this covers test discovery and the fuzzers.
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

phase_start=$SECONDS
phase_done() {
  echo "== test.sh: $1 ($((SECONDS - phase_start)) s)"
  phase_start=$SECONDS
}

bash "$ROOT/scripts/install-deps.sh"
phase_done "dependencies present"

bash "$ROOT/scripts/build.sh" test
phase_done "test build (sanitizers: tests, benchmarks, fuzz targets) built"

# The sanitizer's or libFuzzer's report from a fuzzer log (from its first error line, without the
# shadow-memory legend), else the log's end.
fuzz_report() {
  local start
  start=$(grep -n -m1 -E '^==[0-9]+==( )?ERROR|runtime error:|deadly signal|^ALARM:' "$1" |
    cut -d: -f1)
  sed -n "${start:-1},\$p" "$1" | sed '/^Shadow bytes around/,/^==[0-9]*==ABORTING/d' | tail -n 100
}

# Runs one fuzz target on a scratch copy of its corpus, so the fuzzer's new inputs never land in
# the source tree. Leaves a one-line report (with the end of the fuzzer's log on failure) and, only
# when the target passed, a file "passed".
run_fuzzer() {
  local name=$1
  local exe=$BUILD_ROOT/test/fuzz/fuzz_$name
  local seeds=$ROOT/fuzz/corpus/$name
  local work=$BUILD_ROOT/test/fuzz-run/$name
  local dirs=("$work/corpus")
  rm -rf "$work"
  mkdir -p "$work/corpus"
  {
    if [[ -d $seeds ]]; then
      dirs+=("$seeds")
    else
      echo "fuzz_$name: warning: no seed corpus in fuzz/corpus/$name/, starting from nothing"
    fi
    if "$exe" -max_total_time="$FUZZ_SECONDS" -timeout=25 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" "${dirs[@]}" >"$work/log" 2>&1; then
      local runs
      runs=$(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work/log" || echo done)
      echo "fuzz_$name: ok, $runs"
      touch "$work/passed"
    else
      echo "fuzz_$name: FAILED; from $work/log:"
      fuzz_report "$work/log" | sed 's/^/    /'
    fi
  } >"$work/report" 2>&1
}

# The targets run side by side, up to one per core; their reports follow in order.
fuzz_failed=0
shopt -s nullglob
fuzz_names=()
for src in "$ROOT"/fuzz/fuzz_*.cpp; do
  name=$(basename "$src" .cpp)
  fuzz_names+=("${name#fuzz_}")
done
shopt -u nullglob
# A smoke run, not a campaign: the whole fuzz phase stays near two minutes on few cores.
if [[ -z $FUZZ_SECONDS ]]; then
  FUZZ_SECONDS=20
  if ((${#fuzz_names[@]})); then
    budget=$((120 * JOBS / ${#fuzz_names[@]}))
    ((budget < FUZZ_SECONDS)) && FUZZ_SECONDS=$((budget < 5 ? 5 : budget))
  fi
fi
for name in "${fuzz_names[@]}"; do
  while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
  run_fuzzer "$name" &
done
wait
for name in "${fuzz_names[@]}"; do
  cat "$BUILD_ROOT/test/fuzz-run/$name/report" 2>/dev/null || echo "fuzz_$name: FAILED to run"
  [[ -e $BUILD_ROOT/test/fuzz-run/$name/passed ]] || fuzz_failed=1
done
if ((${#fuzz_names[@]})); then
  phase_done "${#fuzz_names[@]} fuzz target(s) run for ${FUZZ_SECONDS} s each"
else
  phase_done "no fuzz targets in fuzz/ yet"
fi

# The GUI tests run on Xvfb servers started here, one per parallel job, which CTest hands out as
# the resource "display" (tests/support/on-display.sh), so that a test never waits for a server of
# its own; the servers end with this script. Each gets a display number no server holds, and a
# cookie, so that only this run's tests reach them. They run without auto-repeat (-r): on a busy
# machine a simulated key's release comes late, and the server would type the key again meanwhile.
xvfb_dir=$BUILD_ROOT/test/xvfb
xvfb_pids=()
stop_displays() {
  ((${#xvfb_pids[@]} == 0)) || kill "${xvfb_pids[@]}" 2>/dev/null || true
}
trap stop_displays EXIT
start_displays() {
  rm -rf "$xvfb_dir"
  mkdir -p "$xvfb_dir"
  export XAUTHORITY=$xvfb_dir/auth
  : >"$XAUTHORITY"
  local cookie entries=() number=100 pid tries
  cookie=$(mcookie)
  while ((${#entries[@]} < JOBS && number < 400)); do
    number=$((number + 1))
    [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
    xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -r -auth "$XAUTHORITY" \
      >"$xvfb_dir/$number.log" 2>&1 &
    pid=$!
    # Another program may have taken the number meanwhile: then this server ends at once.
    for ((tries = 0; tries < 100; tries++)); do
      [[ -S /tmp/.X11-unix/X$number ]] && kill -0 "$pid" 2>/dev/null && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null && xdpyinfo -display ":$number" >/dev/null 2>&1; then
      xvfb_pids+=("$pid")
      entries+=("{\"id\":\"$number\",\"slots\":1}")
    else
      kill "$pid" 2>/dev/null || true
    fi
  done
  local IFS=,
  echo "{\"version\":{\"major\":1,\"minor\":0},\"local\":[{\"display\":[${entries[*]}]}]}" \
    >"$xvfb_dir/resources.json"
  ((${#entries[@]} > 0))
}
resource_options=()
if start_displays; then
  resource_options=(--resource-spec-file "$xvfb_dir/resources.json")
else
  echo "test.sh: no Xvfb server started here; each GUI test starts its own" >&2
fi

# --no-label-summary keeps CTest's pass/fail summary in its last lines; the slowest tests and the
# summary again follow, so that the summary stays the last line of the test output.
ctest_log=$BUILD_ROOT/test/ctest.log
ctest_status=0
ctest --test-dir "$BUILD_ROOT/test" -j "$JOBS" --timeout "$VELLUMOR_TEST_TIMEOUT" --output-on-failure \
  --no-tests=error --no-label-summary "${resource_options[@]}" 2>&1 | tee "$ctest_log" || ctest_status=$?
phase_done "tests run"
echo
bash "$ROOT/scripts/slowest-suites.sh" "$ctest_log" 10 "$VELLUMOR_TEST_TIMEOUT"
summary=$(grep -E '^[0-9]+% tests passed' "$ctest_log" | tail -n 1 || true)
if [[ -n $summary ]]; then
  echo
  echo "$summary"
fi

if ((fuzz_failed)); then
  echo "test.sh: a fuzz target failed (see its log above)" >&2
  exit 1
fi
exit "$ctest_status"
