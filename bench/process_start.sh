#!/usr/bin/env bash
# What starting the program costs a command that needs no terminal: `vellumax
# convert` of one small file and `vellumax --version`, each run 100 times in a
# row (the best of three rounds), and the shared libraries the dynamic loader
# opens for each (LD_DEBUG=libs).
# Usage: bench/process_start.sh path/to/vellumax
set -euo pipefail
vellumax=$(readlink -f "${1:-build/vellumax}")
work=$(mktemp -d "${TMPDIR:-/tmp}/vellumax-start-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '\033[1;33mHello\033[0m \033[44m world \033[0m\r\n' >"$work/one.ans"
mkdir "$work/out"
runs=${RUNS:-100}

# The best of three rounds of `runs` processes: wall time and CPU time (user
# and system) a process, in milliseconds. On a loaded machine the CPU time is
# the steadier figure.
per_process() {
  local best_wall="" best_cpu=""
  for _ in 1 2 3; do
    local TIMEFORMAT='%R %U %S' times
    times=$({ time for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done; } 2>&1)
    read -r wall cpu <<<"$(awk -v n="$runs" '{printf "%.2f %.2f", $1 * 1000 / n, ($2 + $3) * 1000 / n}' <<<"$times")"
    if [[ -z $best_wall ]] || awk -v a="$wall" -v b="$best_wall" 'BEGIN {exit !(a < b)}'; then best_wall=$wall; fi
    if [[ -z $best_cpu ]] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN {exit !(a < b)}'; then best_cpu=$cpu; fi
  done
  echo "$best_wall ms wall, $best_cpu ms CPU a process"
}
libraries() {
  LD_DEBUG=libs "$@" 2>&1 >/dev/null | sed -n 's/.*calling init: //p' | xargs -r -n1 basename | sort | tr '\n' ' '
}

convert=("$vellumax" convert -o "$work/out" --force "$work/one.ans")
echo "convert of one file: $(per_process "${convert[@]}")"
echo "  libraries opened: $(libraries "${convert[@]}")"
echo "--version: $(per_process "$vellumax" --version)"
echo "  libraries opened: $(libraries "$vellumax" --version)"
