#!/usr/bin/env bash
# The real program under Xvfb (the OpenGL device on Mesa's software renderer) played through the
# demo with xdotool, screen change by screen change: for each, the longest gap between two
# presents (SDL_GL_SwapWindow, stamped by the preloaded swap_profiler) and where that frame's
# main-thread time went (sampled every millisecond), beside the run's median gap (the 16.7 ms
# frame when nothing stalls). Then the CPU of a message waiting for a click over 10 s (whole
# process and main thread) and the peak resident memory after the whole journey, beside that of
# a bare OpenGL window on the same server (gl_window_floor): the driver's own share.
# Usage: benchmarks/screen_changes_x11.sh <build folder> [display number]
# Without a display number a free one is taken. With SCREEN_CHANGES_SHOTS=<folder> the screen
# is kept as a picture after each change (to see where a journey went astray); with
# SCREEN_CHANGES_PATHS=<n> the n most frequent call paths of each longest frame are printed too. The program runs from a scratch copy of its
# folder, so no save or setting of the build folder is touched.
set -euo pipefail
build=$(cd "${1:?usage: screen_changes_x11.sh <build folder> [display number]}" && pwd)
number=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=process_measures.sh
. "$here/process_measures.sh"

work=$(mktemp -d)
xvfb=
game=
cleanup() {
  local status=$?
  if [ "$status" != 0 ] && [ -s "$work/game.log" ]; then
    echo "the journey stopped (status $status); the program's output:" >&2
    tail -n 20 "$work/game.log" >&2
  fi
  [ -n "$game" ] && kill "$game" 2> /dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$number"
export DISPLAY=$display

mkdir -p "$work/game/runtime"
cp "$build/sorvane" "$work/game/"
cp -r "$build/data" "$work/game/"
actions="$work/actions"
: > "$actions"

stamp() { echo "$(date +%s.%N) $*" >> "$actions"; }

(cd "$work/game" && XDG_RUNTIME_DIR="$work/game/runtime" SDL_VIDEODRIVER=x11 \
  SDL_AUDIODRIVER=dummy SWAP_PROFILE_OUT="$work/profile" \
  LD_PRELOAD="$build/benchmarks/libswap_profiler.so" exec ./sorvane) > "$work/game.log" 2>&1 &
game=$!
stamp "boot -> logo"
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$game" 2> /dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the game's window did not appear" >&2; exit 1; }

click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; }
# The answer to a message box: the key on the box's window (the root's other child) once shown.
answer() {
  local box= own
  own=$(printf '0x%x' "$window")
  for _ in $(seq 50); do
    box=$(xwininfo -root -children | awk -v own="$own" '$1 ~ /^0x/ && $1 != own {print $1; exit}')
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] && xdotool windowfocus --sync "$box" && xdotool key --window "$box" "$1"
}
# A screen change: stamps it, gives the input and lets it play for `seconds`.
change() {
  local name=$1 seconds=$2
  shift 2
  stamp "$name"
  "$@"
  sleep "$seconds"
  # SCREEN_CHANGES_SHOTS=<folder> keeps a picture of the screen after each change.
  if [ -n "${SCREEN_CHANGES_SHOTS:-}" ]; then
    import -window root "$SCREEN_CHANGES_SHOTS/$(wc -l < "$actions").png"
  fi
}

title_x=625
title_y() { echo $((${1} + 16)); }
sleep 2
change "logo -> attention" 2 click 400 300
change "attention -> title (fade-in, music)" 4 click 400 300
change "title -> new game" 3 click $title_x "$(title_y 275)"
change "new game -> first message" 8 true

# The idle message: only the click icon moves.
stamp "idle message"
load=$(cut -d' ' -f1 /proc/loadavg)
idle_cpu=$(cpu_ticks_over "$game" 10)

change "first message -> save screen" 2 click 50 590
change "save into slot 5 -> game" 2 click 400 $((62 + 49 * 4 + 20))
change "game -> load screen" 2 click 150 590
change "load slot 5 -> game" 4 click 400 $((62 + 49 * 4 + 20))
change "game -> settings" 2 click 450 590
change "settings -> game" 2 click 400 300 3
change "game -> backlog" 2 click 550 590
change "backlog -> game" 2 click 400 300 3
change "game -> save screen" 2 click 50 590
stamp "save screen -> title (question)"
click 300 570
answer Return
# Without a window manager nothing gives the focus back: a click where the title has no button.
sleep 1
xdotool windowfocus --sync "$window" 2> /dev/null || true
click 10 10
sleep 1
click 10 10
sleep 4
for room in "CG gallery:352" "scene gallery:391" "music room:429" "extras:506"; do
  change "title -> ${room%%:*}" 3 click $title_x "$(title_y "${room##*:}")"
  change "${room%%:*} -> title" 4 click 400 300 3
done
hwm=$(peak_memory "$game")
stamp "title -> exit question"
click $title_x "$(title_y 545)"
answer Return
for _ in $(seq 100); do
  kill -0 "$game" 2> /dev/null || break
  sleep 0.1
done
stamp "end"
wait "$game" 2> /dev/null || true
game=
floor=$(window_floor_memory "$build" "$display")

echo "Screen changes of the real program, OpenGL device under Xvfb (Mesa), load average at the idle message $load"
python3 "$here/swap_profile_report.py" "$actions" "$work/profile" "${SCREEN_CHANGES_PATHS:-0}"
# shellcheck disable=SC2086  # the two tick counts
echo "idle message over 10 s, load average $load: $(cpu_share $idle_cpu 10), the profiler's sampling every millisecond included (idle_message_cpu.sh measures the program alone)"
echo "VmHWM after the journey $hwm (a bare 800 x 600 OpenGL window on the same server: ${floor:-?})"
