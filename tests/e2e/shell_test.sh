#!/usr/bin/env bash
# Alt+J hands the terminal to a shell; leaving it brings back the editor with its
# picture, cursor and colours as they were.
source "$(dirname "$0")/e2e_lib.sh"

start_shell 25
send "'$VELLUMAX'" Enter
wait_for 'Page:1'
send k e e p
wait_for '^keep'
send M-j
wait_gone 'Page:1'
wait_for '[#$] ?$'
send "echo inner-shell" Enter
wait_for '^inner-shell$'
send "exit" Enter
wait_for 'Page:1'
wait_for '^keep'
screen | grep -Fq '(  5,   1)' || fail "the cursor moved"
quit_editor
echo "PASS: shell_test"
