#!/usr/bin/env bash
# The mouse as the terminal reports it (SGR reports, any-motion tracking): a
# drag marks a block, C lifts a copy, the pointer carries it, S stamps it; a
# second drag, C, and a single click stamps and ends the copy.
source "$(dirname "$0")/e2e_lib.sh"

# One SGR mouse report: button code, column, row, M (press, motion) or m (release).
sgr() { send -H $(printf '\033[<%s;%s;%s%s' "$1" "$2" "$3" "$4" | od -An -tx1); }

start_shell 25
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for 'Page:1'
send a b c Down Home d e f
wait_for '^def'
# Press on "a" (screen row 2), drag to "f", release.
sgr 35 1 2 M
sgr 0 1 2 M
sgr 32 2 3 M
sgr 32 3 3 M
sgr 0 3 3 m
wait_for '^BLOCK:'
send c
wait_for '^COPY OVER'
sgr 35 11 2 M
sgr 35 11 3 M
sgr 35 11 2 M
send s
wait_for '^abc {7}abc'
wait_for '^def {7}def'
send Escape
wait_for 'Page:1'

# Press and release in one go: the click is seen, the copy stamps and ends.
sgr 35 1 2 M
sgr 0 1 2 M
sgr 32 3 3 M
sgr 0 3 3 m
wait_for '^BLOCK:'
send c
wait_for '^COPY OVER'
sgr 35 21 3 M
send -H $(printf '\033[<0;21;3M\033[<0;21;3m' | od -An -tx1)
wait_for 'Page:1'
wait_for '^def {7}def {7}abc'
wait_for '^ {20}def'

# A press whose release never comes (lost on the way): keys still work, and
# the first one ends the drag.
sgr 35 5 12 M
sgr 0 5 12 M
wait_for '^BLOCK:'
send Escape
wait_for 'Page:1'
send x
wait_for '^ {4}x$'

quit_editor
echo "PASS: mouse_test"
