#!/usr/bin/env bash
# Runs PasteFromAnotherProgramBench of each build given, in turn, the same number of rounds, each
# size (MiB; 0 for words without end) a run of its own: the time from Ctrl+V to the refusal and the
# program's peak memory, a line per run. A run that ends without a refusal (out of memory, a crash,
# the paste over without one, no refusal within its time) says so. GDK_SCALE passes on.
#   bench/paste-huge-text.sh [-r rounds] NAME=PROGRAM ...
set -uo pipefail
rounds=2
if [[ ${1:-} == -r ]]; then rounds=$2; shift 2; fi
(( $# > 0 )) || { echo "usage: $0 [-r rounds] NAME=PROGRAM ..." >&2; exit 2; }
printf '%-8s %-6s %5s %12s %10s %11s  %s\n' build round MiB refusal_ms peak_MiB before_MiB note
for (( round = 1; round <= rounds; ++round )); do
  for size in 5 50 200 0; do
    for build in "$@"; do
      name=${build%%=*} program=${build#*=}
      out=$(timeout 600 "$program" --benchmark_filter="BM_PasteOfAHugeText/$size/" \
              --benchmark_format=csv 2>/dev/null)
      code=$?
      line=$(grep '^"BM_PasteOfAHugeText' <<<"$out" | tail -1)
      IFS=, read -r _ _ real _ _ _ _ _ error message before peak <<<"$line"
      note=""
      if [[ $code -ne 0 ]]; then note="ended with $code"; fi
      if [[ $error == true ]]; then note=${message//\"/}; real=""; fi
      if [[ -z $line ]]; then note="${note:-no result}"; fi
      printf '%-8s %-6s %5s %12s %10s %11s  %s\n' "$name" "$round" "$size" "${real%.*}" \
        "${peak%.*}" "${before%.*}" "$note"
    done
  done
done
