/*
 * Drives an index through a half-open range, min up to but not including max, and checks both
 * where it ends and which earlier values it still remembers. A table of cases replays short step
 * lists on a fresh cycler, then compares the current index, the last return value and the history.
 * A second test covers the two ends of capacity: none at all, and far more steps than slots.
 */
#include "game/index_cycler.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// One step of a case: 'n' Next, 'p' Prev, 'a' Advance (its result is checked against `result`),
// 'r' Reset, 's' Set(value).
struct Op {
  char op;
  int value = 0;
};

struct Case {
  const char* name;
  int max, min, initial, capacity;
  std::vector<Op> ops;
  int current;
  std::vector<int> history;  // HistoryAt(0), (1), ... up to the capacity + 1
  int lastResult = 0;
};

}  // namespace

TEST(IndexCyclerTest, StepsWrapAndTheHistoryKeepsTheLastValuesOldestFirst) {
  // A step stores the index it leaves. With range 5 to 8 and two slots, Prev, Prev, Next goes 5,
  // 7, 6, 7 and leaves 5, 7 and 6 behind; the oldest drops out, so 7, 6 remain. Reset returns to
  // the last Set value, 42 here, and empties the history.
  const Case cases[] = {
      {"one Next", 100, 0, 0, 3, {{'n'}}, 1, {0, -1, -1, -1}, 1},
      {"five Next", 100, 0, 0, 3, {{'n'}, {'n'}, {'n'}, {'n'}, {'n'}}, 5, {2, 3, 4, -1}, 5},
      {"Next at the top wraps", 100, 0, 99, 3, {{'n'}}, 0, {99, -1, -1, -1}, 0},
      {"Prev at the bottom wraps", 100, 0, 0, 3, {{'p'}}, 99, {0, -1, -1, -1}, 99},
      {"Advance returns the old index", 100, 0, 99, 3, {{'a'}}, 0, {99, -1, -1, -1}, 99},
      {"no history", 100, 0, 7, 0, {{'n'}, {'p'}, {'p'}}, 6, {-1, -1}, 6},
      {"one slot takes the newest", 10, 0, 0, 1, {{'n'}, {'n'}, {'n'}}, 3, {2, -1}, 3},
      {"Set then Reset", 100, 0, 0, 3, {{'s', 42}, {'n'}, {'n'}, {'n'}, {'r'}}, 42, {-1, -1, -1, -1}, 0},
      {"Set keeps the history", 100, 0, 0, 3, {{'n'}, {'s', 50}}, 50, {0, -1, -1, -1}, 0},
      {"a range away from zero", 8, 5, 5, 2, {{'p'}, {'p'}, {'n'}}, 7, {7, 6, -1}, 7},
      {"an index outside the range is kept until a step", 10, 0, 20, 2, {{'n'}}, 0, {20, -1, -1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IndexCycler cycler(c.max, c.min, c.initial, c.capacity);
    int result = 0;
    for (const Op& op : c.ops) {
      switch (op.op) {
        case 'n': result = cycler.Next(); break;
        case 'p': result = cycler.Prev(); break;
        case 'a': result = cycler.Advance(); break;
        case 'r': result = cycler.Reset(); break;
        case 's': result = cycler.Set(op.value); break;
      }
    }
    EXPECT_EQ(c.current, cycler.current);
    EXPECT_EQ(c.lastResult, result);
    for (size_t i = 0; i < c.history.size(); ++i) EXPECT_EQ(c.history[i], cycler.HistoryAt(static_cast<int>(i))) << i;
    EXPECT_EQ(-1, cycler.HistoryAt(-1));
  }
}

// It owns its history: a copy would free the nodes twice.
static_assert(!std::is_copy_constructible_v<IndexCycler>);
static_assert(!std::is_copy_assignable_v<IndexCycler>);

TEST(IndexCyclerTest, PushWithoutCapacityStoresNothingAndAFullHistoryRecyclesItsNodes) {
  IndexCycler none(100, 0, 0, 0);
  EXPECT_EQ(-1, none.Push(5));
  EXPECT_EQ(0, none.historyCount);

  IndexCycler ring(100, 0, 0, 3);
  // A thousand steps are ten full turns of 100, so the index is back at 0 and the last three
  // values left are 97, 98 and 99.
  for (int i = 0; i < 1000; ++i) ring.Next();
  EXPECT_EQ(3, ring.historyCount);
  EXPECT_EQ(97, ring.HistoryAt(0));
  EXPECT_EQ(98, ring.HistoryAt(1));
  EXPECT_EQ(99, ring.HistoryAt(2));
  EXPECT_EQ(0, ring.current);
}
