#!/usr/bin/env bash
# The pictures that bring their own palette and font, and the other formats
# beyond ANSI text (XBin, Artworx, iCE Draw, TundraDraw, Avatar), drawn by
# `vellumax render` and by Debian's ansilove, compared pixel for pixel: one
# line a file with the pixels that differ (0 when the pictures are the same).
# The time each program takes for each XBin is bench/render_xbin.sh's.
#
# Both draw cells 8 pixels wide (ansilove's default; render's for a picture
# with a font of its own, --font 8x16 for the others). Avatar files are not
# among ansilove's formats: it reads them as ANSI text.
set -euo pipefail

VELLUMAX=$(readlink -f "${1:?usage: $0 path/to/vellumax path/to/vx_png_same [corpus]}")
PNG_SAME=$(readlink -f "${2:?usage: $0 path/to/vellumax path/to/vx_png_same [corpus]}")
CORPUS=${3:-$(dirname "$(readlink -f "$0")")/../../shared/corpus}
source "$(dirname "$(readlink -f "$0")")/bench_lib.sh"
bench_start ansilove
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
