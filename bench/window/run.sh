#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the real program under Xvfb at 1920 by 1080 (so at zoom 2), with
# SDL_AUDIODRIVER=dummy (the songs are still played, only not sent to a device):
#
# 1. For one build, or for two alternately in one run (a before and an after), ROUNDS
#    rounds of SECONDS of play by a fixed script that cannot end the game early, each
#    with an About box left open after it: the processor share, wakeups and system
#    calls a second of each thread, launch time and memory, as min / median / max
#    (bench/window/measure.py, which says more).
# 2. For the last build given: the spacing of the game steps under the same play
#    (quorvane-pacing), and the processor share with a virtual gamepad attached, idle
#    while the keys play and playing alone (quorvane-pad).
#
# Prints Markdown tables for docs/performance.md.
#
#   bench/window/run.sh [--rounds N] [--seconds S] [BEFORE_BUILD_DIR] BUILD_DIR
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")

rounds=4
seconds=30
builds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) builds+=("$(readlink -f "$1")"); shift ;;
  esac
done
[ ${#builds[@]} -ge 1 ] && [ ${#builds[@]} -le 2 ] || {
  echo "usage: bench/window/run.sh [--rounds N] [--seconds S] [BEFORE_BUILD_DIR] BUILD_DIR" >&2
  exit 2
}
last=${builds[-1]}
for target in quorvane quorvane-launch-watch quorvane-pacing quorvane-pad; do
  [ -x "$last/bin/$target" ] || { echo "build the $target target in $last first" >&2; exit 1; }
done
[ -x "${builds[0]}/bin/quorvane" ] || { echo "no bin/quorvane in ${builds[0]}" >&2; exit 1; }

if [ -z "${QUORVANE_BENCH_INNER:-}" ]; then
  exec env QUORVANE_BENCH_INNER=1 xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    "$0" --rounds "$rounds" --seconds "$seconds" "${builds[@]}"
fi

python3 "$here/measure.py" --rounds "$rounds" --seconds "$seconds" "${builds[@]}"
echo

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
unset QT_QPA_PLATFORM
bin=$last/bin

# Starts a program and waits for its window; sets pid and window.
start() {
  "$@" & pid=$!
  window=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Quorvane$' | head -1)
  sleep 1
  xdotool windowfocus --sync "$window"
}

stop() {
  xdotool windowfocus --sync "$window" key Escape
  wait "$pid"
}

# The same play as measure.py's: round the playfield, no bolt, so no death.
play() {
  local end=$(( $(date +%s) + $1 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    for step in "Right 1.5" "Down 1" "Left 1.5" "Up 1"; do
      set -- $step
      xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"
    done
  done
}

# Processor share over $seconds of PLAY (a function) in the program started by the rest.
cpu_of() {
  local how=$1 hz c0 c1 t0 t1
  shift
  start "$@"
  hz=$(getconf CLK_TCK)
  c0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat"); t0=$(date +%s%3N)
  "$how" "$seconds"
  c1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat"); t1=$(date +%s%3N)
  stop
  awk -v c=$(( c1 - c0 )) -v hz="$hz" -v ms=$(( t1 - t0 )) 'BEGIN { printf "%.2f", 100 * c / hz / (ms / 1000) }'
}
let_the_pad_play() { sleep "$1"; }

start "$bin/quorvane-pacing" "$work/steps"
play "$seconds"
stop
read -r median p99 lowest highest count < <(python3 - "$work/steps" <<'PY'
import sys
ticks = [int(line) for line in open(sys.argv[1])]
gaps = sorted((b - a) % 2**32 for a, b in zip(ticks, ticks[1:]))
pick = lambda q: gaps[min(len(gaps) - 1, int(q * len(gaps)))]
print(pick(0.5), pick(0.99), gaps[0], gaps[-1], len(gaps))
PY
)
idle_pad=$(cpu_of play "$bin/quorvane-pad" idle)
pad_alone=$(cpu_of let_the_pad_play "$bin/quorvane-pad" play)

cat <<TABLE
| measure, $(basename "$last") | target | measured |
|---|---|---|
| step spacing, median | 50 ms | ${median} ms |
| step spacing, 99th percentile | at most 53 ms | ${p99} ms |
| step spacing, shortest / longest | none under 50 ms | ${lowest} / ${highest} ms (${count} steps) |
| processor with a pad attached and idle, the keys playing (${seconds} s) | as without | ${idle_pad}% |
| processor played with the pad alone (south held, stick right and left) | as with keys | ${pad_alone}% |
TABLE
