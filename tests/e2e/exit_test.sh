#!/usr/bin/env bash
# Start, see the editor screen, Alt+X and Y: the shell is back with its terminal
# modes as they were, and the program ended with exit code 0.
source "$(dirname "$0")/e2e_lib.sh"

start_shell 25
send "stty -g > '$WORK/before'; '$VELLUMAX'; echo \"rc=\$?\"; stty -g > '$WORK/after'" Enter
wait_for 'Page:1'
screen | grep -Fq '(  1,   1)' || fail "the status line shows no position"
screen | grep -Fq 'Set : 1' || fail "the status line shows no character set"

send M-x
wait_for 'Exit Vellumax\? \(Y/N\)'
send n
wait_gone 'Exit Vellumax'
wait_for 'Page:1'

send M-x
wait_for 'Exit Vellumax\?'
send y
wait_for 'rc=0'
wait_for 'e2e\$ ?$'
screen | grep -Fq 'Vellumax v1.2' || fail "the start-up report is not in the scrollback"
cmp -s "$WORK/before" "$WORK/after" || fail "terminal modes differ after exit: $(cat "$WORK/before") vs $(cat "$WORK/after")"
echo "PASS: exit_test"
