#!/usr/bin/env bash
# Prints the CPU use of the game's loop while it shows a still picture at 60 frames per second:
# on the reference device (SDL's dummy video driver) and, when Xvfb is installed, on the OpenGL
# device under Xvfb (Mesa's software renderer there, so the figure includes its rasterizing).
# Usage: benchmarks/idle_loop_cpu.sh <build folder> [seconds]
set -euo pipefail
build=${1:?usage: idle_loop_cpu.sh <build folder> [seconds]}
seconds=${2:-10}
ticks=$(getconf CLK_TCK)

measure() {
  local label=$1
  shift
  env "$@" "$build/sorvane" > /dev/null 2>&1 &
  local pid=$!
  sleep 2
  local t0 t1
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"
  wait "$pid" 2> /dev/null || true
  echo "$label: $(( (t1 - t0) * 100 / (seconds * ticks) ))% of one core"
}

measure "reference device, dummy video" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

if command -v Xvfb > /dev/null; then
  Xvfb :93 -screen 0 1024x768x24 > /dev/null 2>&1 &
  xvfb=$!
  sleep 1
  measure "OpenGL device, Xvfb" DISPLAY=:93 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  kill "$xvfb"
fi
