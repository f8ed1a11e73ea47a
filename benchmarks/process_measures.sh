# shellcheck shell=bash
# What the benchmark scripts that run the real program share, sourced by them: an Xvfb server of
# their own, and the CPU and peak resident memory of a running process.

# CPU ticks (user + system) of one /proc stat file.
cpu_of() { awk '{print $14 + $15}' "$1" 2> /dev/null || echo 0; }

# Prints the CPU ticks of process `pid` and of its main thread over the next `seconds`.
cpu_ticks_over() {
  local pid=$1 seconds=$2
  local p0 m0 p1 m1
  p0=$(cpu_of "/proc/$pid/stat")
  m0=$(cpu_of "/proc/$pid/task/$pid/stat")
  sleep "$seconds"
  p1=$(cpu_of "/proc/$pid/stat")
  m1=$(cpu_of "/proc/$pid/task/$pid/stat")
  echo $((p1 - p0)) $((m1 - m0))
}

# Prints the share of one core that `process` ticks, `main` of them on the main thread, are over
# `seconds`: "N% of one core (main thread N%, other threads N%)".
cpu_share() {
  awk -v p="$1" -v m="$2" -v s="$3" -v t="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f%% of one core (main thread %.1f%%, other threads %.1f%%)",
             100 * p / (s * t), 100 * m / (s * t), 100 * (p - m) / (s * t) }'
}

# The peak resident memory of process `pid`, as "N kB".
peak_memory() { awk '/^VmHWM/ {print $2 " " $3}' "/proc/$1/status"; }

# Starts Xvfb on display :`number`, or on a free one when `number` is empty, with the further
# arguments given; returns once it accepts connections (asked with xdotool on a display of the
# caller's choice), with its pid in `xvfb` and its display in `display`.
start_xvfb() {
  local number=$1
  shift
  if [ -n "$number" ]; then
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp "$@" > /dev/null 2>&1 &
    xvfb=$!
    display=:$number
    for _ in $(seq 50); do
      DISPLAY=$display xdotool getmouselocation > /dev/null 2>&1 && break
      sleep 0.1
    done
  else
    # Xvfb writes the number it took once it accepts connections.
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

stop_xvfb() {
  kill "$xvfb"
  wait "$xvfb" 2> /dev/null || true
}

# The peak resident memory of a bare 800 x 600 OpenGL window (gl_window_floor of build folder
# `build`) on display `display`, as "N kB": the driver's own share of the game's figure.
window_floor_memory() {
  local build=$1 display=$2
  DISPLAY=$display SDL_VIDEODRIVER=x11 "$build/benchmarks/gl_window_floor" 2> /dev/null |
    awk '/^VmHWM/ {print $2 " " $3}'
}
