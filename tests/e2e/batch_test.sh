#!/usr/bin/env bash
# convert, render and show run by the real program, with no terminal: their
# exit codes and failure lines, the progress line only on a terminal, show's
# text in a pipe, and thousands of files in one call with few descriptors.
source "$(dirname "$0")/e2e_lib.sh"
FIXTURES="$(dirname "$(readlink -f "$0")")/../formats/fixtures"

run() {
  RC=0
  OUT=$("$VELLUMAX" "$@" </dev/null 2>"$WORK/err") || RC=$?
  ERR=$(cat "$WORK/err")
}

cd "$WORK"
cp "$FIXTURES/colours-moves-wrap.ans" "pic one.ans"
cp "$FIXTURES/binary-80-columns.bin" "cells.bin"
printf 'x' >$'odd\xff\x1b[2Jname.ans'
mkdir out

# Into the current folder by default; exit 0 when all went well, nothing said.
run convert -t bin "pic one.ans"
((RC == 0)) && [[ -z $ERR && -s "pic one.bin" ]] || fail "convert: rc $RC, err '$ERR'"
run render -o out "pic one.ans" cells.bin $'odd\xff\x1b[2Jname.ans'
((RC == 0)) && [[ -z $ERR ]] || fail "render: rc $RC, err '$ERR'"
[[ $(head -c 8 "out/pic one.ans.png" | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] || fail "render wrote no PNG"
[[ -f out/$'odd\xff\x1b[2Jname.ans.png' ]] || fail "the odd name's picture is missing"

# A failure: named with its control bytes escaped, the others still done, exit 1.
run render -o out --force missing.ans $'gone\x1b[31m.ans' "pic one.ans"
((RC == 1)) || fail "render with missing files: rc $RC"
[[ $ERR == *"vellumax: missing.ans: no such file or folder"* ]] || fail "no failure line: $ERR"
[[ $ERR == *'vellumax: gone\x1b[31m.ans: no such file or folder'* ]] || fail "the name is not escaped: $ERR"
[[ $ERR != *$'\r'* ]] || fail "a progress line into a file: $ERR"

# Usage mistakes: 2 and the command's usage line.
run convert -t gif "pic one.ans"
((RC == 2)) && [[ $ERR == *"usage: vellumax convert "* ]] || fail "bad format: rc $RC, err '$ERR'"

run render --help
((RC == 0)) && [[ $OUT == "usage: vellumax render "* && -z $ERR ]] || fail "render --help: rc $RC, out '$OUT', err '$ERR'"

# On a terminal the progress line counts the files and is cleared at the end.
script -qec "'$VELLUMAX' render --force -o out 'pic one.ans' cells.bin nothing.ans" /dev/null >"$WORK/tty" || true
grep -q $'\r\e\\[K' "$WORK/tty" && grep -q '3 of 3 files done, 1 failed' "$WORK/tty" || fail "no progress line on a terminal: $(cat -v "$WORK/tty")"
tail -c 20 "$WORK/tty" | grep -q $'\r\e\[K' || fail "the progress line is not cleared: $(cat -v "$WORK/tty")"

# show follows the terminal's colours, in a pipe too: 24-bit here.
export COLORTERM=truecolor TERM=xterm-256color
unset NO_COLOR

# show in a pipe: one line per picture line, glyphs for control characters,
# exact colours, a reset at each line end, no terminal modes touched.
run show cells.bin
((RC == 0)) || fail "show: rc $RC, err '$ERR'"
[[ $(wc -l <<<"$OUT") -eq 3 ]] || fail "show: $(wc -l <<<"$OUT") lines for 3"
[[ $(sed 's/\x1b\[[0-9;]*m//g' <<<"$OUT") == " ☺☻♥♦♣♠"* ]] || fail "show: no glyphs for the control characters"
[[ $(LC_ALL=C tr -d '\033\n' <<<"$OUT" | LC_ALL=C tr -d '\040-\377' | wc -c) -eq 0 ]] || fail "show wrote control bytes raw"
[[ $OUT != *$'\e[?'* ]] || fail "show changed a terminal mode"
while IFS= read -r line; do [[ $line == *$'\e[0m' ]] || fail "a line without its reset"; done <<<"$OUT"
run show --width 20 "pic one.ans"
[[ $(head -1 <<<"$OUT") == $'\e[38;2;255;255;85;48;2;0;0;0mVellumax\e[38;2;170;170;170;48;2;0;0;0m     \e[38;2;170;170;170;48;2;0;0;170mblue\e[38;2;170;170;170;48;2;0;0;0m   \e[0m' ]] ||
  fail "show --width 20: $(head -1 <<<"$OUT" | cat -v)"

# The colours the terminal has, or those --colours names.
first_line() { head -1 <<<"$OUT"; }
COLORTERM= run show --width 8 "pic one.ans"
[[ $(first_line) == $'\e[38;5;227;48;5;16mVellumax\e[0m' ]] || fail "show, 256 colours: $(first_line | cat -v)"
COLORTERM= TERM=xterm run show --width 8 "pic one.ans"
[[ $(first_line) == $'\e[93;40mVellumax\e[0m' ]] || fail "show, 16 colours: $(first_line | cat -v)"
TERM=dumb run show "pic one.ans"
((RC == 0)) && [[ $OUT != *$'\e'* && $(first_line) == "Vellumax     blue"* ]] || fail "show, TERM=dumb: $(first_line | cat -v)"
TERM=dumb run show --colours 16 --width 8 "pic one.ans"
[[ $(first_line) == $'\e[93;40mVellumax\e[0m' ]] || fail "show --colours 16: $(first_line | cat -v)"
for mode in 24bit 256 none; do
  TERM=dumb run show --colours=$mode cells.bin
  ((RC == 0)) || fail "show --colours=$mode: rc $RC"
done
run show --colours 88 cells.bin
((RC == 2)) && [[ $ERR == *"usage: vellumax show "* ]] || fail "show --colours 88: rc $RC, err '$ERR'"

# Standard input, pipes and FIFOs are read as files are (a FIFO by its name's
# extension, standard input as ANSI text), SAUCE record and all.
OUT=$(COLORTERM= TERM=dumb "$VELLUMAX" show - <"pic one.ans") || fail "show -: rc $?"
[[ $(head -1 <<<"$OUT") == "Vellumax     blue"* ]] || fail "show -: '$OUT'"
mkdir piped
RC=0
"$VELLUMAX" convert -t bin -o piped - <"$FIXTURES/sauce-credits.ans" 2>"$WORK/err" || RC=$?
((RC == 0)) && [[ $(tail -c 128 piped/stdin.bin | head -c 14) == "SAUCE00Fixture" ]] ||
  fail "convert - from a pipe: rc $RC, $(cat "$WORK/err")"
mkfifo cells-fifo.bin
(sleep 0.5 && cat cells.bin >cells-fifo.bin) &
run render -o piped cells-fifo.bin <(cat "pic one.ans")
((RC == 0)) && [[ -s piped/cells-fifo.bin.png ]] || fail "render from a FIFO: rc $RC, err '$ERR', $(ls piped)"
cmp -s piped/cells-fifo.bin.png out/cells.bin.png || fail "the FIFO's picture is not the file's"
# Past what is held of a pipe, the picture is still read to the tallest page's end.
mkfifo huge-fifo.bin
(head -c 100M /dev/zero >huge-fifo.bin) &
run render -o piped huge-fifo.bin
[[ $ERR == "vellumax: huge-fifo.bin: the picture has more than 65535 lines, the most this program reads" ]] ||
  fail "a long pipe: rc $RC, err '$ERR'"
# A FIFO no one writes to is waited for; SIGTERM ends the wait.
mkfifo silent.ans
"$VELLUMAX" render -o piped silent.ans 2>"$WORK/err" &
pid=$!
sleep 0.3
kill -TERM $pid
RC=0
wait $pid || RC=$?
((RC == 143)) || fail "SIGTERM on a FIFO's wait: rc $RC, err '$(cat "$WORK/err")'"

run show nothing.ans
((RC == 1)) && [[ $ERR == "vellumax: nothing.ans: no such file or folder" && -z $OUT ]] || fail "show nothing.ans: rc $RC, err '$ERR'"
RC=0
"$VELLUMAX" show cells.bin >&- 2>/dev/null || RC=$?
((RC == 1)) || fail "show into a closed output: rc $RC"

# A sparse gigabyte: read to the page's end, not to the file's.
truncate -s 1G huge.ans
start=$SECONDS
run render -o out huge.ans
((SECONDS - start < 10)) || fail "a sparse gigabyte took $((SECONDS - start)) s"

# Thousands of files in one call with 64 descriptors: one open file per task.
mkdir many
(cd many && printf '\e[1;33mHi%.0s\n' $(seq 3000) | split -l 1 -a 4 - pic)
RC=0
(ulimit -n 64 && exec "$VELLUMAX" convert -t bin -o many many/pic*) </dev/null 2>"$WORK/err" || RC=$?
ERR=$(cat "$WORK/err")
((RC == 0)) && [[ -z $ERR ]] || fail "3000 files: rc $RC, err '$(head -3 <<<"$ERR")'"
[[ $(find many -name '*.bin' | wc -l) -eq 3000 ]] || fail "3000 files: $(find many -name '*.bin' | wc -l) written"
# The names from standard input, one a line or NUL-separated with -0: as many
# as a command line does not hold.
rm -f many/*.bin
RC=0
(cd many && find . -name 'pic*' -print0 | "$VELLUMAX" convert -t bin --files-from - -0) 2>"$WORK/err" || RC=$?
((RC == 0)) && [[ ! -s "$WORK/err" ]] || fail "--files-from - -0: rc $RC, err '$(head -3 "$WORK/err")'"
[[ $(find many -name '*.bin' | wc -l) -eq 3000 ]] || fail "--files-from: $(find many -name '*.bin' | wc -l) written"
RC=0
{ seq -f 'gone%06g.ans' 100000; echo "pic one.ans"; } | "$VELLUMAX" render -o piped --files-from - 2>"$WORK/err" || RC=$?
((RC == 1)) && [[ $(grep -c ': no such file or folder$' "$WORK/err") -eq 100000 && -s "piped/pic one.ans.png" ]] ||
  fail "100000 names: rc $RC, $(wc -l <"$WORK/err") lines, $(head -2 "$WORK/err")"
printf '%s\n' "pic one.ans" "" cells.bin >list
run render --force -o piped --files-from list
((RC == 0)) && [[ -z $ERR && -s piped/cells.bin.png ]] || fail "--files-from list: rc $RC, err '$ERR'"
: >empty-list
run render --files-from empty-list
((RC == 0)) && [[ -z $ERR ]] || fail "an empty list: rc $RC, err '$ERR'"
run render --files-from no-list
((RC == 1)) && [[ $ERR == "vellumax: no-list: no such file or folder" ]] || fail "a missing list: rc $RC, err '$ERR'"
run render --files-from - -
((RC == 2)) && [[ $ERR == *"usage: vellumax render "* ]] || fail "two uses of standard input: rc $RC, err '$ERR'"

# SIGTERM stops the work: files being written are finished, no temporary
# file is left, and the program ends as the signal says; SIGQUIT does the same
# (no core file, nothing left behind).
mkdir tall
(cd tall && printf '\e[1;3%dmHello %d\n' $(seq 99000 | awk '{print $1 % 8, $1}') | split -l 990 -a 3 - pic)
stopped_by() {
  local signal=$1 code=$2
  rm -f tall/*.png
  # One core, so that the work still runs when the signal comes on a machine
  # with many; a run that finished first all the same is let pass.
  (ulimit -c 0 && exec taskset -c 0 "$VELLUMAX" render -o tall tall/pic*) 2>"$WORK/err" &
  pid=$!
  sleep 0.3
  kill -"$signal" $pid 2>/dev/null || true
  RC=0
  wait $pid || RC=$?
  ((RC == code || RC == 0)) || fail "SIG$signal: rc $RC, err '$(cat "$WORK/err")'"
  ((RC == 0)) || grep -q "^vellumax: stopped: [0-9]* of 100 files done$" "$WORK/err" ||
    fail "SIG$signal: '$(cat "$WORK/err")'"
  leftovers=$(find tall -name '.vellumax-*')
  [[ -z $leftovers ]] || fail "SIG$signal left $leftovers"
}
stopped_by TERM 143
stopped_by QUIT 131

# A closed error output: the first failure line cannot be written, so the work
# stops there, cleanly, with exit 1 (not killed by SIGPIPE).
rm -f tall/*.png
RC=0
{ sleep 0.3; "$VELLUMAX" render -o tall missing.ans tall/pic* 2>&1 >/dev/null || RC=$?; echo "$RC" >"$WORK/rc"; } | true
RC=$(cat "$WORK/rc")
((RC == 1)) || fail "closed stderr: rc $RC"
leftovers=$(find tall -name '.vellumax-*')
[[ -z $leftovers ]] || fail "closed stderr left $leftovers"
(($(find tall -name '*.png' | wc -l) < 100)) || fail "closed stderr: the work went on to the end"

# Too little memory for one picture: that one fails with its reason, the
# others are still done (one worker, so that the two do not share the little
# there is). 12 MB of address space holds the program and the small picture
# (8 MB does too) but not the tall one's rows of pixels (20 MB does).
mkdir lean
cp tall/picaaa lean/tall.ans
cp "$FIXTURES/colours-moves-wrap.ans" lean/small.ans
RC=0
(ulimit -v 12000 && exec taskset -c 0 "$VELLUMAX" render -o lean lean/tall.ans lean/small.ans) 2>"$WORK/err" || RC=$?
ERR=$(cat "$WORK/err")
((RC == 1)) && [[ $ERR == "vellumax: lean/tall.ans: not enough memory" ]] || fail "out of memory: rc $RC, err '$ERR'"
[[ -s lean/small.ans.png && ! -e lean/tall.ans.png ]] || fail "out of memory: $(ls lean)"
leftovers=$(find lean -name '.vellumax-*')
[[ -z $leftovers ]] || fail "out of memory left $leftovers"

echo "PASS: batch_test"
