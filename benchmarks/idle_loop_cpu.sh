#!/usr/bin/env bash
# Prints the CPU use of the game's loop at 60 frames per second while it shows the logo (2 s after
# the start) and while the title sits idle (18 s after the start), with the peak resident memory:
# on the reference device (SDL's dummy video driver) and, when Xvfb is installed, on the OpenGL
# device under Xvfb (Mesa's software renderer there, so the figure includes its rasterizing).
# The figure is the whole process (every thread, user and system time), with the main thread's
# share beside it; a still picture is meant to cost next to nothing, since the devices leave an
# unchanged frame unsubmitted and unpresented.
# Usage: benchmarks/idle_loop_cpu.sh <build folder> [seconds]
set -euo pipefail
build=${1:?usage: idle_loop_cpu.sh <build folder> [seconds]}
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=process_measures.sh
. "$here/process_measures.sh"

measure() {
  local label=$1
  local warmup=$2
  shift 2
  env "$@" "$build/sorvane" > /dev/null 2>&1 &
  local pid=$!
  sleep "$warmup"
  local cpu hwm
  cpu=$(cpu_ticks_over "$pid" "$seconds")
  hwm=$(peak_memory "$pid")
  kill "$pid"
  wait "$pid" 2> /dev/null || true
  # shellcheck disable=SC2086  # the two tick counts
  echo "$label: $(cpu_share $cpu "$seconds"), VmHWM $hwm"
}

measure "logo, reference device, dummy video" 2 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
measure "title, reference device, dummy video" 18 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

if command -v Xvfb > /dev/null; then
  # A free display number of its own.
  start_xvfb ""
  measure "logo, OpenGL device, Xvfb" 2 DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  measure "title, OpenGL device, Xvfb" 18 DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  stop_xvfb
fi
