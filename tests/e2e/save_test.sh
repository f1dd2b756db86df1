#!/usr/bin/env bash
# Draw, then save as ANSI, binary and Pascal through the menus as a user does:
# the files on disk hold the expected bytes.
source "$(dirname "$0")/e2e_lib.sh"

start_shell 25
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for 'Page:1'
send A C-Right B
wait_for '^AB'

save_as a 'Video Preparation\?' Enter 'Maximum Characters Per Line\?' Enter
wait_for 'Enter Filename'
send picture Enter
finish_save 'picture\.ANS saved, with 1 lines\.'
expected=$'\e[0mA\e[44mB\e[40m\r\n\e[0m\x1a'
actual=$(cat "$WORK/picture.ANS"; echo .)
[[ "${actual%.}" == "$expected" ]] || fail "ANSI bytes: $(od -c "$WORK/picture.ANS")"

save_as b
wait_for 'Enter Filename'
send picture Enter
finish_save 'picture\.BIN saved, with 1 lines\.'
{ printf 'A\x07B\x17'; for _ in $(seq 78); do printf '\x00\x07'; done; } > "$WORK/expected.BIN"
cmp "$WORK/picture.BIN" "$WORK/expected.BIN" || fail "binary bytes: $(od -An -tx1 "$WORK/picture.BIN" | head -3)"

save_as p
wait_for 'Enter Image Idetifier'
send MY_PICTURE Enter
wait_for 'Enter Filename'
send picture Enter
finish_save 'picture\.PAS saved, with 1 lines\.'
grep -q 'MY_PICTURE' "$WORK/picture.PAS" || fail "the identifier is not in the Pascal source"
grep -qF "    'A',#007,'B',#023," "$WORK/picture.PAS" || fail "the cells are not in the Pascal source: $(head -5 "$WORK/picture.PAS")"

quit_editor
echo "PASS: save_test"
