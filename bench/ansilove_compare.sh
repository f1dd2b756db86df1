#!/usr/bin/env bash
# The pictures that bring their own palette and font, and the other formats
# beyond ANSI text (XBin, Artworx, iCE Draw, TundraDraw, Avatar), drawn by
# `vellumax render` and by Debian's ansilove, compared pixel for pixel: one
# line a file with the pixels that differ (0 when the pictures are the same),
# then the time each program takes for each XBin on one core (user and system
# CPU time, the least of three runs, one process a file as archive sites run
# them).
#
# Both draw cells 8 pixels wide (ansilove's default; render's for a picture
# with a font of its own, --font 8x16 for the others). Avatar files are not
# among ansilove's formats: it reads them as ANSI text.
set -euo pipefail

VELLUMAX=$(readlink -f "${1:?usage: $0 path/to/vellumax path/to/vx_png_same [corpus]}")
PNG_SAME=$(readlink -f "${2:?usage: $0 path/to/vellumax path/to/vx_png_same [corpus]}")
CORPUS=${3:-$(dirname "$(readlink -f "$0")")/../../shared/corpus}
if [[ ! -f $CORPUS/MANIFEST.tsv ]]; then
  echo "skipped: no corpus at $CORPUS"
  exit 0
fi
if ! command -v ansilove >/dev/null; then
  echo "skipped: ansilove is not installed (scripts/setup --bench installs it)"
  exit 0
fi

OUT=$(mktemp -d "${TMPDIR:-/tmp}/vellumax-ansilove-XXXXXX")
trap 'rm -rf "$OUT"' EXIT
mkdir "$OUT/ours" "$OUT/theirs"

files=()
while IFS=$'\t' read -r _ _ _ file _ type _; do
  case $type in
    xbin | artworx-adf | icedraw-idf | tundradraw | avatar) files+=("$file") ;;
  esac
done < <(tail -n +2 "$CORPUS/MANIFEST.tsv")

# ansilove's type for a file, by its extension as it would take it.
ansilove_type() {
  case ${1,,} in
    *.xb | *.xbin) echo xb ;;
    *.adf) echo adf ;;
    *.idf) echo idf ;;
    *.tnd) echo tnd ;;
    *) echo ans ;;
  esac
}

# CPU time of one command in nanoseconds, the least of three runs.
least_cpu() {
  local best=0 cpu user system
  for _ in 1 2 3; do
    { TIMEFORMAT='%3U %3S' && time taskset -c 0 "$@" >/dev/null 2>&1 || true; } 2>"$OUT/time"
    read -r user system <"$OUT/time"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.0f", (u + s) * 1e9 }')
    if ((best == 0 || cpu < best)); then best=$cpu; fi
  done
  echo "$best"
}

printf '%-78s %s\n' "file" "differing pixels (vellumax against ansilove)"
same=0
for file in "${files[@]}"; do
  name=$(basename "$file")
  ours=$OUT/ours/$name.png
  theirs=$OUT/theirs/$name.png
  # render takes the font width from the picture unless told: 8 for those
  # with a font of their own; --font 8x16 gives the others 8 as well, but
  # would not change the glyphs a picture brings.
  "$VELLUMAX" render --force --font 8x16 -o "$OUT/ours" "$CORPUS/$file" 2>"$OUT/ours.err" || true
  ansilove -q -t "$(ansilove_type "$file")" -o "$theirs" "$CORPUS/$file" >/dev/null 2>&1 || true
  if [[ ! -s $ours ]]; then
    printf '%-78s %s\n' "$file" "not drawn by vellumax: $(tr '\n' ' ' <"$OUT/ours.err")"
    continue
  fi
  if [[ ! -s $theirs ]]; then
    printf '%-78s %s\n' "$file" "not drawn by ansilove"
    continue
  fi
  if "$PNG_SAME" --count "$theirs" "$ours" 2>"$OUT/diff"; then
    printf '%-78s %s\n' "$file" 0
    same=$((same + 1))
  else
    printf '%-78s %s\n' "$file" "$(sed 's/^vx_png_same: //' "$OUT/diff")"
  fi
done
echo "$same of ${#files[@]} pictures the same pixel for pixel"

echo
printf '%-78s %12s %12s\n' "XBin" "vellumax ms" "ansilove ms"
for file in "${files[@]}"; do
  [[ ${file,,} == *.xb || ${file,,} == *.xbin ]] || continue
  name=$(basename "$file")
  ours=$(least_cpu "$VELLUMAX" render --force -o "$OUT/ours" "$CORPUS/$file")
  theirs=$(least_cpu ansilove -q -o "$OUT/theirs/$name.png" "$CORPUS/$file")
  printf '%-78s %12.2f %12.2f\n' "$file" "$(awk -v n="$ours" 'BEGIN { print n / 1e6 }')" \
    "$(awk -v n="$theirs" 'BEGIN { print n / 1e6 }')"
done
