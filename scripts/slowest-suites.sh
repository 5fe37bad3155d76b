#!/usr/bin/env bash
# Prints the slowest tests of a CTest log (one line a test: its time, its name, its result),
# slowest first, and the share of the per-test limit the slowest took.
#   bash scripts/slowest-suites.sh <ctest log> [count (default 10)] [limit in seconds]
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
echo "The $count slowest tests:"
while read -r seconds name result; do
  printf '  %8.2f s  %s (%s)\n' "$seconds" "$name" "$result"
done <<<"$lines"
if [[ -n $limit ]]; then
  slowest=$(head -n 1 <<<"$lines" | cut -d' ' -f1)
  awk -v s="$slowest" -v l="$limit" 'BEGIN { printf "  the slowest took %.0f%% of the limit of %d s a test\n", 100 * s / l, l }'
fi
