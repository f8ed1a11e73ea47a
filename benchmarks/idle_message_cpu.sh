#!/usr/bin/env bash
# Prints the CPU use of the game while a new game waits at its first message for a click (only
# the click icon moves), and while the title sits idle, with the peak resident memory, on the
# OpenGL device in a real window under Xvfb (Mesa's software renderer). The player's clicks are
# sent with xdotool. The reference device's figures come from bench_idle_message, which plays
# the same way through the headless driver. The figure is the whole process (every thread, user and system time) over the given
# seconds, with the main thread's share beside it, and the load average of the machine when the
# measure ended, since the machine may be shared.
# Usage: benchmarks/idle_message_cpu.sh <build folder> [seconds] [display number]
# Without a display number the server picks a free one.
set -euo pipefail
build=$(cd "${1:?usage: idle_message_cpu.sh <build folder> [seconds] [display number]}" && pwd)
seconds=${2:-10}
number=${3:-}
ticks=$(getconf CLK_TCK)
command -v Xvfb > /dev/null && command -v xdotool > /dev/null ||
  { echo "idle_message_cpu.sh needs Xvfb and xdotool" >&2; exit 1; }

cpu_of() { awk '{print $14 + $15}' "$1" 2> /dev/null || echo 0; }

xvfb=
start_server() {
  if [ -n "$number" ]; then
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp "$@" > /dev/null 2>&1 &
    xvfb=$!
    display=:$number
    for _ in $(seq 50); do
      DISPLAY=$display xdotool getmouselocation > /dev/null 2>&1 && break
      sleep 0.1
    done
  else
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3> "$number_file" \
      > /dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
      [ -s "$number_file" ] && break
      sleep 0.1
    done
    display=:$(head -n 1 "$number_file")
    rm -f "$number_file"
  fi
}
stop_server() {
  kill "$xvfb"
  wait "$xvfb" 2> /dev/null || true
}

# Clicks at (x, y) of the game's window.
click() {
  DISPLAY=$display xdotool mousemove --window "$window" "$1" "$2" click 1
}

# Measures `seconds` of the running program; prints one line.
measure_now() {
  local label=$1 pid=$2
  local p0 m0 p1 m1
  p0=$(cpu_of "/proc/$pid/stat")
  m0=$(cpu_of "/proc/$pid/task/$pid/stat")
  sleep "$seconds"
  p1=$(cpu_of "/proc/$pid/stat")
  m1=$(cpu_of "/proc/$pid/task/$pid/stat")
  local hwm load
  hwm=$(awk '/^VmHWM/ {print $2 " " $3}' "/proc/$pid/status")
  load=$(cut -d ' ' -f 1-3 /proc/loadavg)
  awk -v label="$label" -v p=$((p1 - p0)) -v m=$((m1 - m0)) -v s="$seconds" -v t="$ticks" \
    -v hwm="$hwm" -v load="$load" \
    'BEGIN { printf "%s: %.1f%% of one core (main thread %.1f%%, other threads %.1f%%), VmHWM %s, load %s\n",
             label, 100 * p / (s * t), 100 * m / (s * t), 100 * (p - m) / (s * t), hwm, load }'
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
start_server +extension GLX
run_device "OpenGL device, Xvfb"
stop_server
rm -rf "$runtime"
