#!/usr/bin/env bash
# Rendering an art archive to PNG: `vellumax render` over the shared corpus in
# one call (on one core, then on all) against Debian's ansilove drawing the
# same files one process per file, as archive sites run it; and `vellumax
# convert` throughput. Each figure is the best of three runs. Then the CPU
# time a file and the bytes of the PNG files of both programs.
# Usage: bench/render_compare.sh path/to/vellumax [corpus folder]
set -euo pipefail

VELLUMAX=$(readlink -f "${1:?usage: $0 path/to/vellumax [corpus]}")
CORPUS=${2:-$(dirname "$(readlink -f "$0")")/../../shared/corpus}
if [[ ! -f $CORPUS/MANIFEST.tsv ]]; then
  echo "skipped: no corpus at $CORPUS"
  exit 0
fi
if ! command -v ansilove >/dev/null; then
  echo "skipped: ansilove is not installed (scripts/setup --bench installs it)"
  exit 0
fi

OUT=$(mktemp -d "${TMPDIR:-/tmp}/vellumax-render-bench-XXXXXX")
trap 'rm -rf "$OUT"' EXIT

# The pictures both programs read: ANSI, ASCII, PCBoard and binary files; one
# of those that share a name (vellumax refuses a second input with the same
# output name in one call).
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

now() { date +%s%N; }
# The best of three runs of the command, in nanoseconds; the output folder is
# emptied before each.
best_of_three() {
  local best=0 start took
  for _ in 1 2 3; do
    rm -rf "$OUT/run" && mkdir "$OUT/run"
    start=$(now)
    "$@" >/dev/null 2>"$OUT/errors" || true
    took=$(($(now) - start))
    ((best == 0 || took < best)) && best=$took
  done
  echo "$best"
}

ansilove_each() {
  local i=0
  for file in "${files[@]}"; do
    ansilove -q -b 9 -o "$OUT/run/$i.png" "$file" || true
    i=$((i + 1))
  done
}
vellumax_each() {
  local i=0
  for file in "${files[@]}"; do
    mkdir "$OUT/run/$i"
    "$VELLUMAX" render --font 9x16 -o "$OUT/run/$i" "$file" || true
    i=$((i + 1))
  done
}

# CPU time (user and system, in ns; the machine may be shared, so not the
# wall clock) and the bytes of the PNG files of one run of the command.
cpu_and_bytes() {
  rm -rf "$OUT/run" && mkdir "$OUT/run"
  /usr/bin/time -f '%U %S' -o "$OUT/time" "$@" >/dev/null 2>"$OUT/errors" || true
  local seconds bytes
  seconds=$(awk '{ printf "%d", ($1 + $2) * 1e9 }' "$OUT/time")
  bytes=$(find "$OUT/run" -name '*.png' -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
  if command -v pngcheck >/dev/null && ! find "$OUT/run" -name '*.png' -exec pngcheck -q {} + >/dev/null; then
    echo "pngcheck finds fault with a file of: $*" >&2
  fi
  echo "$seconds $bytes"
}

cores=$(nproc)
ansilove_ns=$(best_of_three taskset -c 0 bash -c "$(declare -p files OUT); $(declare -f ansilove_each); ansilove_each")
one_core_ns=$(best_of_three taskset -c 0 "$VELLUMAX" render --font 9x16 -o "$OUT/run" "${files[@]}")
failures=$(wc -l <"$OUT/errors")
all_cores_ns=$(best_of_three "$VELLUMAX" render --font 9x16 -o "$OUT/run" "${files[@]}")
each_ns=$(best_of_three taskset -c 0 bash -c "$(declare -p files OUT VELLUMAX); $(declare -f vellumax_each); vellumax_each")
convert_ns=$(best_of_three "$VELLUMAX" convert -t bin -o "$OUT/run" "${files[@]}")

read -r ansilove_cpu ansilove_bytes < <(cpu_and_bytes bash -c "$(declare -p files OUT); $(declare -f ansilove_each); ansilove_each")
read -r vellumax_cpu vellumax_bytes < <(cpu_and_bytes "$VELLUMAX" render --font 9x16 -o "$OUT/run" "${files[@]}")

per_file() { awk -v ns="$1" -v n="$count" 'BEGIN { printf "%.2f ms", ns / n / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx", a / b }'; }
echo "corpus: $count files, $(awk -v b="$bytes" 'BEGIN { printf "%.2f MiB", b / 1048576 }'), 9 x 16 cells"
echo "ansilove, one process a file, one core:  $(per_file "$ansilove_ns") a file"
echo "vellumax render, one call, one core:     $(per_file "$one_core_ns") a file  ($(ratio "$ansilove_ns" "$one_core_ns") faster; $failures lines of failures: pictures taller than the page, empty ones)"
echo "vellumax render, one call, $cores cores:      $(per_file "$all_cores_ns") a file  ($(ratio "$ansilove_ns" "$all_cores_ns") faster)"
echo "vellumax render, one process a file:     $(per_file "$each_ns") a file  ($(ratio "$ansilove_ns" "$each_ns") faster)"
awk -v ns="$convert_ns" -v n="$count" -v b="$bytes" -v c="$cores" \
  'BEGIN { s = ns / 1e9; printf "vellumax convert to binary, %d cores:    %.0f files/s, %.1f MiB/s\n", c, n / s, b / 1048576 / s }'
mib() { awk -v b="$1" 'BEGIN { printf "%.2f MiB", b / 1048576 }'; }
echo "CPU time (user + system) a file:        ansilove $(per_file "$ansilove_cpu"), vellumax render $(per_file "$vellumax_cpu")"
echo "PNG bytes, all files:                   ansilove $(mib "$ansilove_bytes"), vellumax render $(mib "$vellumax_bytes") ($(awk -v a="$vellumax_bytes" -v b="$ansilove_bytes" 'BEGIN { printf "%.2f", a / b }') of ansilove's)"
