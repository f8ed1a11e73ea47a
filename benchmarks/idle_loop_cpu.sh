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
ticks=$(getconf CLK_TCK)

# CPU ticks (user + system) of one /proc stat file.
cpu_of() { awk '{print $14 + $15}' "$1" 2> /dev/null || echo 0; }

measure() {
  local label=$1
  local warmup=$2
  shift 2
  env "$@" "$build/sorvane" > /dev/null 2>&1 &
  local pid=$!
  sleep "$warmup"
  local p0 m0 p1 m1
  p0=$(cpu_of "/proc/$pid/stat")
  m0=$(cpu_of "/proc/$pid/task/$pid/stat")
  sleep "$seconds"
  p1=$(cpu_of "/proc/$pid/stat")
  m1=$(cpu_of "/proc/$pid/task/$pid/stat")
  local hwm
  hwm=$(awk '/^VmHWM/ {print $2 " " $3}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2> /dev/null || true
  awk -v label="$label" -v p=$((p1 - p0)) -v m=$((m1 - m0)) -v s="$seconds" -v t="$ticks" \
    -v hwm="$hwm" \
    'BEGIN { printf "%s: %.1f%% of one core (main thread %.1f%%, other threads %.1f%%), VmHWM %s\n",
             label, 100 * p / (s * t), 100 * m / (s * t), 100 * (p - m) / (s * t), hwm }'
}

measure "logo, reference device, dummy video" 2 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
measure "title, reference device, dummy video" 18 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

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
  measure "logo, OpenGL device, Xvfb" 2 DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  measure "title, OpenGL device, Xvfb" 18 DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  kill "$xvfb"
  wait "$xvfb" 2> /dev/null || true
fi
