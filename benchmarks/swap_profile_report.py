#!/usr/bin/env python3
"""Prints, for each screen change of a screen_changes_x11.sh run, the longest frame of the main
thread and where its time went (milliseconds of samples by kind of work), beside the run's median
frame and the 16.7 ms budget.

A frame is the main thread's work from the end of one wait of the run loop to the next wait or
present, measured by the samples (one a millisecond): the device leaves an unchanged frame
unpresented, so the gaps between presents alone are no measure of a frame.

Usage: swap_profile_report.py <actions file> <swap_profiler output> [paths]
With `paths` it also prints that many of the most frequent call paths of each longest frame.
The actions file has one line per screen change, "<seconds> <name>", in order; each change lasts
until the next line."""
import bisect
import collections
import sys

WAITING = "waiting"


def frames_of(samples, swaps):
    """(start, end, kinds) of each run of working samples, cut at the presents."""
    frames, current, last_swap = [], None, 0
    for t, kind in samples:
        while last_swap < len(swaps) and swaps[last_swap] <= t:
            last_swap += 1
            if current:
                frames.append(current)
                current = None
        if kind == WAITING:
            if current:
                frames.append(current)
                current = None
            continue
        if current is None:
            current = [t, t, collections.Counter()]
        current[1] = t
        current[2][kind] += 1
    if current:
        frames.append(current)
    return frames


def main():
    actions = []
    with open(sys.argv[1]) as f:
        for line in f:
            stamp, name = line.rstrip("\n").split(" ", 1)
            actions.append((float(stamp), name))
    swaps, samples, paths = [], [], []
    with open(sys.argv[2]) as f:
        for line in f:
            parts = line.rstrip("\n").split(" ", 2)
            if parts[0] == "swap":
                swaps.append(float(parts[1]))
            elif parts[0] == "sample" and len(parts) == 3:
                kind, _, path = parts[2].partition("\t")
                samples.append((float(parts[1]), kind))
                paths.append(path)
    show_paths = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    frames = frames_of(samples, swaps)
    lengths = sorted(sum(k.values()) for _, _, k in frames)
    median = lengths[len(lengths) // 2] if lengths else 0
    print(f"reference: the 16.7 ms frame; this run's median frame {median} ms over "
          f"{len(frames)} frames ({len(swaps)} presents)")
    print(f"{'screen change':40} {'frames':>6} {'longest':>9}  where the longest went"
          "  | longest gap between presents (of it waiting)")
    starts = [a for a, _ in actions]
    times = [t for t, _ in samples]

    def gap_of(i):
        """The longest gap between two presents ending within change i, and its waiting."""
        end = starts[i + 1] if i + 1 < len(starts) else float("inf")
        best = None
        for k in range(max(bisect.bisect_left(swaps, starts[i]), 1), len(swaps)):
            if swaps[k] >= end:
                break
            if best is None or swaps[k] - swaps[k - 1] > best[1] - best[0]:
                best = (swaps[k - 1], swaps[k])
        if best is None:
            return "no present"
        waiting = sum(1 for j in range(bisect.bisect_right(times, best[0]),
                                       bisect.bisect_right(times, best[1]))
                      if samples[j][1] == WAITING)
        return f"{(best[1] - best[0]) * 1000:.0f} ms ({waiting} ms)"

    by_change = collections.defaultdict(list)
    for frame in frames:
        i = bisect.bisect_right(starts, frame[0]) - 1
        if i >= 0:
            by_change[i].append(frame)
    for i, (_, name) in enumerate(actions):
        if name == "end":
            continue
        mine = by_change.get(i, [])
        if not mine:
            print(f"{name:40} {0:6} {'-':>9}")
            continue
        longest = max(mine, key=lambda f: sum(f[2].values()))
        ms = sum(longest[2].values())
        where = ", ".join(f"{kind} {n} ms" for kind, n in longest[2].most_common(6))
        print(f"{name:40} {len(mine):6} {ms:6} ms  {where}  | {gap_of(i)}")
        if show_paths:
            top = collections.Counter(
                paths[j] for j in range(bisect.bisect_left(times, longest[0]),
                                        bisect.bisect_right(times, longest[1]))
                if samples[j][1] != WAITING)
            for path, n in top.most_common(show_paths):
                print(f"    {n:3} ms  {path}")


if __name__ == "__main__":
    main()
