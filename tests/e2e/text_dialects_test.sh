#!/usr/bin/env bash
# Avatar and UTF-8 pictures, and ANSI in colours beyond sixteen, open from the
# command line as they show; what was brought to the nearest is told on the
# bottom row until a key is pressed.
source "$(dirname "$0")/e2e_lib.sh"
FIXTURES="$(dirname "$(readlink -f "$0")")/../formats/fixtures"
# Short names, so that the bottom row holds them whole.
cp "$FIXTURES/utf8-outside-cp437.utf8ans" "$WORK/u.utf8ans"
cp "$FIXTURES/colours-256-and-24-bit.ans" "$WORK/c.ans"
cp "$FIXTURES/avatar-repeats-moves.avt" "$FIXTURES/utf8-text-named-ans.ans" "$WORK/"

start_shell 25
send "cd '$WORK' && '$VELLUMAX' u.utf8ans" Enter
wait_for '^u\.utf8ans loaded; 3 characters brought to the nearest of code page 437\.'
screen | grep -q '^█▓é☺←o?' || fail "the UTF-8 picture does not show: $(screen | head -n 2)"
send Space
wait_gone 'brought to the nearest'
wait_for 'Page:1'
quit_editor

send clear Enter
send "'$VELLUMAX' c.ans" Enter
wait_for '^c\.ans loaded; 4 colours brought to the nearest of 16\.'
wait_for '^ABCDEF'
send Space
wait_for 'Page:1'
quit_editor

# Nothing to tell: no word on the bottom row.
for name in avatar-repeats-moves.avt utf8-text-named-ans.ans; do
  send clear Enter
  send "'$VELLUMAX' $name" Enter
  wait_for 'Page:1'
  screen | grep -q 'loaded' && fail "$name: a word after a load with nothing to tell"
  case $name in
    *.avt) screen | grep -q '^Avt█████' || fail "the Avatar picture does not show: $(screen | head -n 2)" ;;
    *.ans) screen | grep -q '^▀▄ ok' || fail "the UTF-8 text under an ANSI name does not show" ;;
  esac
  quit_editor
done
echo "PASS: text_dialects_test"
