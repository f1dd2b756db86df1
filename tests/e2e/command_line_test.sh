#!/usr/bin/env bash
# The switches that only print something work without a terminal, in a pipe;
# an unknown option is refused with a pointer to --help; the installed
# program and its man page land under DESTDIR and PREFIX.
source "$(dirname "$0")/e2e_lib.sh"
BUILD=${2:?usage: $0 path/to/vellumax path/to/build}

run() {
  RC=0
  OUT=$("$VELLUMAX" "$@" </dev/null 2>"$WORK/err") || RC=$?
  ERR=$(cat "$WORK/err")
}

for help in --help -h; do
  run "$help"
  ((RC == 0)) || fail "$help: exit code $RC"
  [[ -z $ERR ]] || fail "$help: wrote to stderr: $ERR"
  grep -q "^Usage: vellumax" <<<"$OUT" || fail "$help: no usage line: $OUT"
  grep -q -- "--version" <<<"$OUT" || fail "$help: --version is not named"
done

run --version
((RC == 0)) && [[ $OUT == "vellumax 1.2" && -z $ERR ]] || fail "--version: rc $RC, out '$OUT', err '$ERR'"

# The commands that need no terminal open none of the libraries that only the
# editor (libtermkey, unibilium) and the viewer (libchafa, glib, pcre2) use.
printf 'Hello\r\n' >"$WORK/one.ans"
mkdir "$WORK/converted"
for command in "--version" "convert -o $WORK/converted $WORK/one.ans"; do
  opened=$(LD_DEBUG=libs "$VELLUMAX" $command 2>&1 >/dev/null </dev/null |
    grep -oE '(libchafa|libglib|libpcre2|libtermkey|libunibilium)[^ /]*[.]so[.0-9]*' | sort -u | tr '\n' ' ' || true)
  [[ -z $opened ]] || fail "$command opened $opened"
done
[[ -f $WORK/converted/one.ans ]] || fail "convert wrote nothing"

# A closed output is a failure, not a success.
RC=0
"$VELLUMAX" --version >&- 2>/dev/null || RC=$?
((RC != 0)) || fail "--version into a closed output reported success"

for bad in --hlep -x; do
  run "$bad"
  ((RC == 2)) || fail "$bad: exit code $RC"
  [[ -z $OUT ]] || fail "$bad: wrote to standard output: $OUT"
  [[ $ERR == "vellumax: unknown option '$bad'; try 'vellumax --help'" ]] || fail "$bad: $ERR"
done

# One file at a time; after "--" nothing is an option.
run a.ans b.ans
((RC == 2)) && [[ $ERR == "vellumax: one file at a time; try 'vellumax --help'" ]] || fail "two files: rc $RC, err '$ERR'"
run -- --help extra
((RC == 2)) && [[ $ERR == "vellumax: one file at a time; try 'vellumax --help'" ]] || fail "-- two files: rc $RC, err '$ERR'"

# make install's step: the program and the man page under DESTDIR/PREFIX.
DESTDIR="$WORK/stage" cmake --install "$BUILD" --prefix /opt/vx >"$WORK/install.log" ||
  fail "install failed: $(cat "$WORK/install.log")"
[[ -x $WORK/stage/opt/vx/bin/vellumax ]] || fail "no program installed: $(cat "$WORK/install.log")"
[[ $("$WORK/stage/opt/vx/bin/vellumax" --version) == "vellumax 1.2" ]] || fail "the installed program does not run"
page="$WORK/stage/opt/vx/share/man/man1/vellumax.1"
[[ -f $page ]] || fail "no man page installed: $(cat "$WORK/install.log")"
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[[ -z $warnings ]] || fail "the man page has mistakes: $warnings"
MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "recovered.list" || fail "the man page does not render"
echo "PASS: command_line_test"
