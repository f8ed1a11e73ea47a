#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, side by side, starting from the seeds
# the build wrote and the regression inputs kept in fuzz/regressions/<target>/. Fails when a target
# crashes, hangs on one input, runs out of memory or leaks; the finding is left in
# <build>/fuzz-findings/<target>/ and the end of the target's log is printed.
#
#   fuzz/run_fuzzers.sh <fuzz build folder> [seconds per target]
#
# The fuzz build: CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DSORVANE_FUZZ=ON.
# A finding is replayed with build/fuzz/fuzz/<target> <input file>; one kept for good goes into
# fuzz/regressions/<target>/.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "$1" && pwd)
seconds=${2:-25}

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp

# The targets write every input to a file: on a memory file system when there is one, since a disk
# makes them several times slower.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=$(mktemp -d /dev/shm/sorvane-fuzz.XXXXXX)
else
  export TMPDIR=$(mktemp -d)
fi
trap 'rm -rf "$TMPDIR"' EXIT

targets=()
for src in "$root"/fuzz/*.cpp; do
  targets+=("$(basename "$src" .cpp)")
done

pids=()
for t in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$t findings=$build/fuzz-findings/$t
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  inputs=("$corpus")
  [ -d "$build/seeds/$t" ] && inputs+=("$build/seeds/$t")
  [ -d "$root/fuzz/regressions/$t" ] && inputs+=("$root/fuzz/regressions/$t")
  # The script target runs whole scenes on a device: it gets more time to go as deep.
  run_seconds=$seconds
  [ "$t" = script_fuzzer ] && run_seconds=$((seconds * 12 / 5))
  # -timeout: seconds one input may take; -rss_limit_mb: the memory of the whole process.
  "$build/fuzz/$t" -max_total_time="$run_seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${inputs[@]}" > "$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$build/fuzz-$t.log")
    echo "$t: ${runs:-?} runs, nothing found"
  else
    failed=1
    echo "$t: FAILED (log: $build/fuzz-$t.log, input: $(ls "$build/fuzz-findings/$t" | head -1))"
    tail -n 60 "$build/fuzz-$t.log"
  fi
done
exit $failed
