#!/usr/bin/env bash
# Prints the CPU use of the game while a new game waits at its first message for a click (only
# the click icon moves), and while the title sits idle, with the peak resident memory, on the
# OpenGL device in a real window under Xvfb (Mesa's software renderer). The player's clicks are
# sent with xdotool. The reference device's figures come from bench_idle_message, which plays
# the same way through the headless driver. The figure is the whole process (every thread, user and system time) over the given
# seconds, with the main thread's share beside it, and the load average of the machine when the
# measure ended, since the machine may be shared. Beside them, the peak memory of a bare OpenGL
# window on the same server (gl_window_floor): the driver's own share.
# Usage: benchmarks/idle_message_cpu.sh <build folder> [seconds] [display number]
# Without a display number the server picks a free one.
set -euo pipefail
build=$(cd "${1:?usage: idle_message_cpu.sh <build folder> [seconds] [display number]}" && pwd)
seconds=${2:-10}
number=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb > /dev/null && command -v xdotool > /dev/null ||
  { echo "idle_message_cpu.sh needs Xvfb and xdotool" >&2; exit 1; }

# shellcheck source-path=SCRIPTDIR source=process_measures.sh
. "$here/process_measures.sh"

# Clicks at (x, y) of the game's window.
click() {
  DISPLAY=$display xdotool mousemove --window "$window" "$1" "$2" click 1
}

# Measures `seconds` of the running program; prints one line.
measure_now() {
  local label=$1 pid=$2
  local cpu hwm load
  cpu=$(cpu_ticks_over "$pid" "$seconds")
  hwm=$(peak_memory "$pid")
  load=$(cut -d ' ' -f 1-3 /proc/loadavg)
  # shellcheck disable=SC2086  # the two tick counts
  echo "$label: $(cpu_share $cpu "$seconds"), VmHWM $hwm, load $load"
}

run_device() {
  local device=$1
  cd "$build"
  # A runtime folder of its own: the game refuses to start twice, and another copy may be
  # running on the machine.
  DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$runtime ./sorvane \
    > /dev/null 2>&1 &
  local pid=$!
  cd - > /dev/null
  window=
  for _ in $(seq 100); do
    window=$(DISPLAY=$display xdotool search --pid "$pid" --onlyvisible 2> /dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  # The logo and the notice are skipped with a click each; the title's buttons turn
  # interactive once it has faded in.
  sleep 2
  click 400 300
  sleep 2
  click 400 300
  sleep 6
  measure_now "title, $device" "$pid"
  click 625 291  # New game
  sleep 8
  measure_now "first message, $device" "$pid"
  kill "$pid"
  wait "$pid" 2> /dev/null || true
}

runtime=$(mktemp -d)
start_xvfb "$number" +extension GLX
run_device "OpenGL device, Xvfb"
echo "a bare 800 x 600 OpenGL window on the same server: VmHWM $(window_floor_memory "$build" "$display")"
stop_xvfb
rm -rf "$runtime"
