#!/usr/bin/env bash
# Draw with F-keys and typed keys in two colours and read the cells back from the
# pane: characters as code page 437 glyphs, colours as the VGA palette's.
source "$(dirname "$0")/e2e_lib.sh"

start_shell 25
send "'$VELLUMAX'" Enter
wait_for 'Page:1'
send F1 a b          # grey on black
send C-Right         # background 1: blue
send F2 x
wait_for '^┌ab┐x'
line=$(screen_colours | sed -n 2p)
# Grey on black for the first three cells, then grey on VGA blue (0000AA).
grep -q $'┌ab' <<<"$line" || fail "first cells: $line"
grep -Eq $'\e\\[[0-9;]*48;2;0;0;170[0-9;]*m┐x' <<<"$line" || fail "no VGA blue behind the last two cells: $(cat -v <<<"$line")"
grep -Eq $'\e\\[[0-9;]*38;2;170;170;170' <<<"$line" || fail "no VGA grey foreground: $(cat -v <<<"$line")"
quit_editor
echo "PASS: draw_test"
