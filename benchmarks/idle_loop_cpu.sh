#!/usr/bin/env bash
# Prints the CPU use of the game's loop at 60 frames per second, while it shows the logo (2 s after
# the start) and while the title sits idle (18 s after the start), with the peak resident memory:
# on the reference device (SDL's dummy video driver) and, when Xvfb is installed, on the OpenGL
# device under Xvfb (Mesa's software renderer there, so the figure includes its rasterizing).
# Usage: benchmarks/idle_loop_cpu.sh <build folder> [seconds]
set -euo pipefail
build=${1:?usage: idle_loop_cpu.sh <build folder> [seconds]}
seconds=${2:-10}
ticks=$(getconf CLK_TCK)

measure() {
  local label=$1
  local warmup=$2
  shift 2
  env "$@" "$build/sorvane" > /dev/null 2>&1 &
  local pid=$!
  sleep "$warmup"
  local t0 t1
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  local hwm
  hwm=$(awk '/^VmHWM/ {print $2 " " $3}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2> /dev/null || true
  echo "$label: $(( (t1 - t0) * 100 / (seconds * ticks) ))% of one core, VmHWM $hwm"
}

measure "logo, reference device, dummy video" 2 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
measure "title, reference device, dummy video" 18 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

if command -v Xvfb > /dev/null; then
  Xvfb :93 -screen 0 1024x768x24 > /dev/null 2>&1 &
  xvfb=$!
  sleep 1
  measure "logo, OpenGL device, Xvfb" 2 DISPLAY=:93 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  measure "title, OpenGL device, Xvfb" 18 DISPLAY=:93 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  kill "$xvfb"
fi
