#!/usr/bin/env bash
# Rendering an art archive to PNG: `vellumax render` over the shared corpus in
# one call (on one core, then on all) against Debian's ansilove drawing the
# same files one process per file, as archive sites run it; and `vellumax
# convert` throughput. Each program writes every picture into one folder, named
# NAME.EXT.png. The figures are CPU time (user and system, of the program and
# its children), the least of three runs: on a machine others share, wall time
# says more about them than about the program. The run on all cores also gives
# its wall time, which depends on how many cores were free. Then the bytes of
# the PNG files of both programs, the files checked with pngcheck.
set -euo pipefail

VELLUMAX=$(readlink -f "${1:?usage: $0 path/to/vellumax [corpus]}")
CORPUS=${2:-$(dirname "$(readlink -f "$0")")/../../shared/corpus}
source "$(dirname "$(readlink -f "$0")")/bench_lib.sh"
bench_start render-bench

# The pictures both programs read: ANSI, ASCII, PCBoard and binary files; one
# of those that share a name without its extension (convert names its outputs
# so, and refuses a second input with the same output name in one call).
files=()
bytes=0
declare -A taken
while IFS=$'\t' read -r _ _ _ file size type _; do
  name=$(basename "${file%.*}")
  [[ -n ${taken[$name]:-} ]] && continue
  case $type in
    ansi | ascii | diz | pcboard | bin) files+=("$CORPUS/$file"); bytes=$((bytes + size)); taken[$name]=1 ;;
  esac
done < <(tail -n +2 "$CORPUS/MANIFEST.tsv")
count=${#files[@]}

# The least CPU time of three runs of the command, in nanoseconds, then the
# wall time of that run; the output folder is emptied before each.
least_of_three() {
  local best=0 best_wall=0 cpu wall
  for _ in 1 2 3; do
    rm -rf "$OUT/run" && mkdir "$OUT/run"
    # bash's time counts the children the command waited for.
    { TIMEFORMAT='%3U %3S %3R' && time "$@" >/dev/null 2>"$OUT/errors" || true; } 2>"$OUT/time"
    read -r user system real <"$OUT/time"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.0f", (u + s) * 1e9 }')
    wall=$(awk -v r="$real" 'BEGIN { printf "%.0f", r * 1e9 }')
    if ((best == 0 || cpu < best)); then best=$cpu best_wall=$wall; fi
  done
  echo "$best $best_wall"
}

ansilove_each() {
  for file in "${files[@]}"; do
    ansilove -q -b 9 -o "$OUT/run/$(basename "$file").png" "$file" || true
  done
}
vellumax_each() {
  for file in "${files[@]}"; do
    "$VELLUMAX" render --font 9x16 -o "$OUT/run" "$file" || true
  done
}

# The bytes of the PNG files the last run left, and pngcheck's word on them.
png_bytes() {
  if command -v pngcheck >/dev/null && ! find "$OUT/run" -name '*.png' -exec pngcheck -q {} + >/dev/null; then
    echo "pngcheck finds fault with a file of $1" >&2
  fi
  find "$OUT/run" -name '*.png' -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f", s }'
}

cores=$(nproc)
read -r ansilove_ns _ < <(least_of_three taskset -c 0 bash -c "$(declare -p files OUT); $(declare -f ansilove_each); ansilove_each")
ansilove_bytes=$(png_bytes ansilove)
read -r one_core_ns _ < <(least_of_three taskset -c 0 "$VELLUMAX" render --font 9x16 -o "$OUT/run" "${files[@]}")
failures=$(wc -l <"$OUT/errors")
vellumax_bytes=$(png_bytes "vellumax render")
read -r all_cores_ns all_cores_wall_ns < <(least_of_three "$VELLUMAX" render --font 9x16 -o "$OUT/run" "${files[@]}")
read -r each_ns _ < <(least_of_three taskset -c 0 bash -c "$(declare -p files OUT VELLUMAX); $(declare -f vellumax_each); vellumax_each")
read -r convert_ns _ < <(least_of_three "$VELLUMAX" convert -t bin -o "$OUT/run" "${files[@]}")

per_file() { awk -v ns="$1" -v n="$count" 'BEGIN { printf "%.2f ms", ns / n / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx", a / b }'; }
echo "corpus: $count files, $(awk -v b="$bytes" 'BEGIN { printf "%.2f MiB", b / 1048576 }'), 9 x 16 cells; CPU time a file"
echo "ansilove, one process a file, one core:  $(per_file "$ansilove_ns")"
echo "vellumax render, one call, one core:     $(per_file "$one_core_ns")  ($(ratio "$ansilove_ns" "$one_core_ns") less; $failures lines of failures: pictures taller than the page, empty ones)"
echo "vellumax render, one call, $cores cores:      $(per_file "$all_cores_ns")  ($(ratio "$ansilove_ns" "$all_cores_ns") less; wall time $(per_file "$all_cores_wall_ns"))"
echo "vellumax render, one process a file:     $(per_file "$each_ns")  ($(ratio "$ansilove_ns" "$each_ns") less)"
awk -v ns="$convert_ns" -v n="$count" -v b="$bytes" -v c="$cores" \
  'BEGIN { s = ns / 1e9; printf "vellumax convert to binary, %d cores:    %.0f files/s, %.1f MiB/s of CPU time\n", c, n / s, b / 1048576 / s }'
mib() { awk -v b="$1" 'BEGIN { printf "%.2f MiB", b / 1048576 }'; }
echo "PNG bytes, all files:                   ansilove $(mib "$ansilove_bytes"), vellumax render $(mib "$vellumax_bytes") ($(awk -v a="$vellumax_bytes" -v b="$ansilove_bytes" 'BEGIN { printf "%.2f", a / b }') of ansilove's)"
