#!/usr/bin/env bash
# A paste far larger than any input buffer, 1,000 lines of text (66,000 bytes)
# followed by 5,000 arrow keys and a letter, written to the terminal in one go:
# every line arrives on its own page line, whole, and the arrows and the letter
# after them all take effect.
source "$(dirname "$0")/e2e_lib.sh"

lines=1000
# Line n (from 1): its number in four digits, then 61 letters and digits that
# depend on n, so that a byte lost or moved shows on the line it belongs to.
expected="$WORK/expected"
awk -v lines=$lines 'BEGIN {
  chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
  for (n = 1; n <= lines; n++) {
    text = sprintf("%04d", n)
    for (i = 0; i < 61; i++) text = text substr(chars, (n * 7 + i) % 62 + 1, 1)
    print text
  }
}' >"$expected"

# Enter ends each line but the last. From line 1000, Up and Down 2,250 times
# each leave the cursor where it was; 500 more Ups take it to line 500, where Z
# is typed over column 66.
paste="$WORK/paste"
{
  head -n $((lines - 1)) "$expected" | tr '\n' '\r'
  tail -n 1 "$expected" | tr -d '\n'
  for _ in $(seq 2250); do printf '\e[A\e[B'; done
  for _ in $(seq 500); do printf '\e[A'; done
  printf 'Z'
} >"$paste"

start_shell 25
send "'$VELLUMAX'" Enter
wait_for 'Page:1'
tmux -L "$SOCKET" load-buffer "$paste"
tmux -L "$SOCKET" paste-buffer -d
# Waiting for the paste, however long it takes, rather than for a fixed time.
for _ in $(seq 600); do
  screen | grep -Fq '( 67, 500)' && break
  sleep 0.1
done
screen | grep -Fq '( 67, 500)' || fail "the cursor is not at column 67 of line 500 after the paste"
sed -i '500s/$/Z/' "$expected"
[[ $(screen | sed -n 2p) == "$(sed -n 500p "$expected")" ]] || fail "line 500 with the Z: $(screen | sed -n 2p)"

# Every line, screen by screen from the top: the view shows 24 page lines, and
# the last Page Down stops with line 1000 on the bottom row.
send -N 50 PageUp
send Home
wait_for '^\(  1,   1\)'
arrived="$WORK/arrived"
: >"$arrived"
for ((top = 1; top <= lines; top += 24)); do
  wait_for "^$(printf '%04d' $((top < lines - 23 ? top : lines - 23)))"
  screen | sed -n '2,25p' >>"$arrived"
  send PageDown
done
awk '!seen[$0]++' "$arrived" >"$WORK/unique"
cmp -s "$WORK/unique" "$expected" || fail "the page differs from the paste: $(diff "$WORK/unique" "$expected" | head -5)"
echo "bytes pasted: $(stat -c %s "$paste"); text bytes on the page: $(tr -d '\n' <"$WORK/unique" | wc -c) of $(tr -d '\n' <"$expected" | wc -c)"
quit_editor
echo "PASS: input_test"
