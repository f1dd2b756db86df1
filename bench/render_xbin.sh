#!/usr/bin/env bash
# Rendering each XBin of the shared corpus to PNG, one process a file on one
# core: `vellumax render --font 8x16` against Debian's ansilove. The figures are
# CPU time (user and system), the least of three runs, in milliseconds; a "*"
# after one marks a run that failed or drew only part of the picture (the
# program's message is shown below the table).
set -euo pipefail

VELLUMAX=$(readlink -f "${1:?usage: $0 path/to/vellumax [corpus]}")
CORPUS=${2:-$(dirname "$(readlink -f "$0")")/../../shared/corpus}
source "$(dirname "$(readlink -f "$0")")/bench_lib.sh"
bench_start xbin-bench

# The least CPU time of three runs, in milliseconds, "*" after it when the
# program failed.
least_of_three() {
  local best="" mark=""
  for _ in 1 2 3; do
    rm -rf "$OUT/run" && mkdir "$OUT/run"
    { TIMEFORMAT='%3U %3S' && time taskset -c 0 "$@" >/dev/null 2>"$OUT/errors" || mark="*"; } 2>"$OUT/time"
    [[ -n $mark ]] && cat "$OUT/errors" >>"$OUT/messages"
    read -r user system < <(tail -n 1 "$OUT/time")
    local ms
    ms=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.1f", (u + s) * 1000 }')
    if [[ -z $best ]] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$ms; fi
  done
  echo "$best$mark"
}

printf '%-44s %9s %9s %9s\n' "file" "bytes" "vellumax" "ansilove"
while IFS= read -r -d '' file; do
  vellumax_ms=$(least_of_three "$VELLUMAX" render --font 8x16 -o "$OUT/run" "$file")
  ansilove_ms=$(least_of_three ansilove -q -o "$OUT/run/out.png" "$file")
  printf '%-44s %9d %9s %9s\n' "$(basename "$file")" "$(stat -c %s "$file")" "$vellumax_ms" "$ansilove_ms"
done < <(find "$CORPUS" -type f \( -iname '*.xb' -o -iname '*.xbin' \) -print0 | sort -z)
if [[ -f $OUT/messages ]]; then
  echo
  sort -u "$OUT/messages"
fi
