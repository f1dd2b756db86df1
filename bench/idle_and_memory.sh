#!/usr/bin/env bash
# The real program in tmux, idle at its editor screen: CPU time used and times
# it woke over five seconds of waiting for a key (with nothing blinking and the
# cursor not flashing it should sleep throughout), and its resident memory with
# two pages.
set -euo pipefail
vellumax=$(readlink -f "${1:-build/vellumax}")
work=$(mktemp -d)
socket="vx-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config"
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 "env TERM=tmux-256color LANG=C.UTF-8 '$vellumax'"
for _ in $(seq 50); do
  tmux -L "$socket" capture-pane -p | grep -q 'Page:1' && break
  sleep 0.1
done
pid=$(pgrep -n -f "^$vellumax$" || pgrep -n vellumax)
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() { awk '/ctxt_switches/ {n += $2} END {print n}' "/proc/$pid/status"; }
before=$(ticks)
woken=$(switches)
sleep 5
after=$(ticks)
woken=$(($(switches) - woken))
hz=$(getconf CLK_TCK)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
echo "idle CPU over 5 s: $(( (after - before) * 1000 / hz )) ms"
echo "idle wake-ups over 5 s: $woken"
echo "resident memory: ${rss} kB"
# The pointer moved into the picture and resting there: no report comes, and
# the editor goes back to sleeping until one does. Then on the bottom edge the
# view scrolls on its timer to the last line, after which it sleeps again.
sgr() { tmux -L "$socket" send-keys -H $(printf '\033[<35;%s;%sM' "$1" "$2" | od -An -tx1); }
sgr 40 12
sleep 0.5
before=$(ticks)
woken=$(switches)
sleep 5
echo "pointer resting in the picture, CPU over 5 s: $(( ($(ticks) - before) * 1000 / hz )) ms, wake-ups: $(($(switches) - woken))"
sgr 40 25
sleep 0.5
before=$(ticks)
woken=$(switches)
sleep 2
echo "pointer resting on the bottom edge (scrolling), CPU over 2 s: $(( ($(ticks) - before) * 1000 / hz )) ms, wake-ups: $(($(switches) - woken))"
sgr 40 12
sleep 0.5
before=$(ticks)
woken=$(switches)
sleep 3
echo "pointer back inside, CPU over 3 s: $(( ($(ticks) - before) * 1000 / hz )) ms, wake-ups: $(($(switches) - woken))"
