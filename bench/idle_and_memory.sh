#!/usr/bin/env bash
# The real program in tmux, idle at its editor screen: CPU time used over five
# seconds of waiting for a key (it should block, not spin), and its resident
# memory with two pages.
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
before=$(ticks)
sleep 5
after=$(ticks)
hz=$(getconf CLK_TCK)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
echo "idle CPU over 5 s: $(( (after - before) * 1000 / hz )) ms"
echo "resident memory: ${rss} kB"
