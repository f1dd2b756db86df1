#!/usr/bin/env bash
# What starting the program costs a command that needs no terminal: `vellumax
# convert` of one small file and `vellumax --version`, each run 100 times in a
# row (the best of three rounds, in milliseconds a process), and the shared
# libraries the dynamic loader opens for each (LD_DEBUG=libs).
# Usage: bench/process_start.sh path/to/vellumax
set -euo pipefail
vellumax=$(readlink -f "${1:-build/vellumax}")
work=$(mktemp -d "${TMPDIR:-/tmp}/vellumax-start-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '\033[1;33mHello\033[0m \033[44m world \033[0m\r\n' >"$work/one.ans"
mkdir "$work/out"
runs=${RUNS:-100}

now() { date +%s%N; }
# The best of three rounds of `runs` processes, in microseconds a process.
per_process() {
  local best=0
  for _ in 1 2 3; do
    local start
    start=$(now)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
    local took=$((($(now) - start) / runs / 1000))
    ((best == 0 || took < best)) && best=$took
  done
  echo "$best"
}
libraries() {
  LD_DEBUG=libs "$@" 2>&1 >/dev/null | sed -n 's/.*calling init: //p' | xargs -r -n1 basename | sort | tr '\n' ' '
}

convert=("$vellumax" convert -o "$work/out" --force "$work/one.ans")
us=$(per_process "${convert[@]}")
echo "convert of one file: $((us / 1000)).$(printf '%03d' $((us % 1000))) ms a process"
echo "  libraries opened: $(libraries "${convert[@]}")"
us=$(per_process "$vellumax" --version)
echo "--version: $((us / 1000)).$(printf '%03d' $((us % 1000))) ms a process"
echo "  libraries opened: $(libraries "$vellumax" --version)"
