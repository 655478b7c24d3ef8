#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program with a given table of the best players, under Xvfb: View High Scores
# from the menu, then, in a second run, the check after a death with a qualifying score
# (read, name, save, show). For each, how long the game took from its first read of the
# table to the box, and the resident memory, through quorvane-table.
#
#   bench/window/table.sh TABLE.ini [BUILD_DIR]
set -euo pipefail

table=$(readlink -f "$1")
build=$(readlink -f "${2:-build}")
harness=$build/bin/quorvane-table
[ -x "$harness" ] || { echo "build the quorvane-table target in $build first" >&2; exit 1; }

if [ -z "${QUORVANE_BENCH_INNER:-}" ]; then
  exec env QUORVANE_BENCH_INNER=1 xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$0" "$table" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
unset QT_QPA_PLATFORM

# Runs the harness on a fresh copy of the table until its first box opens, closes the
# box and ends the game; `$1` is "view" or "check".
run() {
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$XDG_CONFIG_HOME/Quorvane"
  cp "$table" "$XDG_CONFIG_HOME/Quorvane/Quorvane.ini"
  sync
  local score=
  [ "$1" = check ] && score=500
  QUORVANE_BENCH_SCORE=$score "$harness" > "$work/said" &
  local pid=$! window
  window=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Quorvane$' | head -1)
  [ "$1" = view ] && xdotool windowfocus --sync "$window" key alt+f key v
  until grep -q "box opens" "$work/said"; do sleep 0.05; done
  sleep 0.3
  echo "$1: $(tr '\n' ' ' < "$work/said")"
  xdotool key Return
  sleep 0.3
  xdotool windowfocus --sync "$window" key Escape
  wait "$pid" || echo "$1: the game ended with status $?"
}

run view
run check
