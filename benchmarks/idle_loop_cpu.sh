#!/usr/bin/env bash
# Prints the CPU use of the game's loop while it shows a still picture at 60 frames per second:
# on the reference device (SDL's dummy video driver) and, when Xvfb is installed, on the OpenGL
# device under Xvfb (Mesa's software renderer there, so the figure includes its rasterizing).
# The figure is the whole process (every thread, user and system time), with the main thread's
# share beside it; a still picture is meant to cost next to nothing, since the devices leave an
# unchanged frame unsubmitted and unpresented.
# Usage: benchmarks/idle_loop_cpu.sh <build folder> [seconds]
set -euo pipefail
build=${1:?usage: idle_loop_cpu.sh <build folder> [seconds]}
seconds=${2:-10}
ticks=$(getconf CLK_TCK)

# CPU ticks (user + system) of one /proc stat file.
cpu_of() { awk '{print $14 + $15}' "$1" 2> /dev/null || echo 0; }

measure() {
  local label=$1
  shift
  env "$@" "$build/sorvane" > /dev/null 2>&1 &
  local pid=$!
  sleep 2
  local p0 m0 p1 m1
  p0=$(cpu_of "/proc/$pid/stat")
  m0=$(cpu_of "/proc/$pid/task/$pid/stat")
  sleep "$seconds"
  p1=$(cpu_of "/proc/$pid/stat")
  m1=$(cpu_of "/proc/$pid/task/$pid/stat")
  kill "$pid"
  wait "$pid" 2> /dev/null || true
  awk -v label="$label" -v p=$((p1 - p0)) -v m=$((m1 - m0)) -v s="$seconds" -v t="$ticks" \
    'BEGIN { printf "%s: %.1f%% of one core (main thread %.1f%%, other threads %.1f%%)\n",
             label, 100 * p / (s * t), 100 * m / (s * t), 100 * (p - m) / (s * t) }'
}

measure "reference device, dummy video" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

if command -v Xvfb > /dev/null; then
  # A free display number of its own, written by Xvfb once it accepts connections.
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$number_file" > /dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  display=:$(head -n 1 "$number_file")
  rm -f "$number_file"
  measure "OpenGL device, Xvfb" DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  kill "$xvfb"
  wait "$xvfb" 2> /dev/null || true
fi
