#!/usr/bin/env bash
# Prints the slowest tests of a CTest log (one line a test: its time, its name, its result),
# slowest first, and with the limit of a test, each one's share of the tightest limit it runs
# under and the largest share.
#   bash scripts/slowest-suites.sh <ctest log> [count (default 10)] [limit of a test in seconds]
# The tightest limit of a suite is not CTest's: every wait of a test that guards against a hang
# ends before that (tests/support/TestLimit.h), the innermost, a wait for a condition, three
# twentieths of the limit before it, in the suite's own process and in every job it runs alike. A
# suite that came near that point would have its last waits cut short, so each is counted against
# it.
set -euo pipefail
log=${1:?usage: slowest-suites.sh <ctest log> [count] [limit]}
count=${2:-10}
limit=${3:-}
[[ -f $log ]] || exit 0
# CTest's line of a finished test: " 12/371 Test  #45: SomeSuite ........   Passed   12.34 sec"
# (or "***Failed", "***Timeout", "***Exception: ..."). The first lines are taken by a reader of
# the whole list: one that stopped after them would end the sort with a broken pipe, now and then,
# and the script with it.
lines=$(sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: ([^ ]+) [. ]*(\*\*\*)?([A-Za-z][^0-9]*[A-Za-z:]) +([0-9]+\.[0-9]+) sec.*$/\4 \1 \3/p' "$log" |
  sort -k1,1 -g -r | awk -v n="$count" 'NR <= n')
[[ -n $lines ]] || exit 0
awk -v limit="$limit" '
  BEGIN { tightest = limit - 3 * limit / 20 }
  {
    seconds[NR] = $1; name[NR] = $2; $1 = ""; $2 = ""; sub(/^ +/, ""); result[NR] = $0
  }
  END {
    if (limit == "") {
      printf "The %d slowest tests:\n", NR
      for (i = 1; i <= NR; i++) printf "  %8.2f s  %s (%s)\n", seconds[i], name[i], result[i]
      exit
    }
    printf "The %d slowest tests, with their share of the tightest limit a suite runs under (%.0f s, where the waits of a test end; the limit of a test: %.0f s):\n", NR, tightest, limit
    for (i = 1; i <= NR; i++) {
      share = 100 * seconds[i] / tightest
      printf "  %8.2f s  %4.0f%%  %s (%s)\n", seconds[i], share, name[i], result[i]
      if (i == 1 || share > largest) { largest = share; named = name[i] }
    }
    printf "  the largest share: %s, %.0f%% of the tightest limit\n", named, largest
  }' <<<"$lines"
