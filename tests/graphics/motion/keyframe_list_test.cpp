/*
 * Checks the keyframe list on its own, without an object playing it: what Add accepts, how
 * FindFirst and FindNext walk the entries of one frame, and what Clear resets. The search position
 * lives in the list itself, as cursor and searchFrame, so a new FindFirst replaces a walk in
 * progress.
 */
#include <gtest/gtest.h>

#include "graphics/motion.h"
#include "graphics/motion_keywords.h"

namespace {

// Add takes keywords as plain integers, hence the casts.
constexpr int kA = static_cast<int>(MotionKeyword::A);
constexpr int kB = static_cast<int>(MotionKeyword::B);
constexpr int kX = static_cast<int>(MotionKeyword::X);

TEST(KeyframeList, AddRejectsOnlyNegativeKeywords) {
  KeyframeList list;
  EXPECT_EQ(list.Add(0, -1, 1.0), nullptr);
  EXPECT_TRUE(list.entries.empty());
  EXPECT_EQ(list.Add(3, kX, 2.5), &list);
  EXPECT_EQ(list.Add(3, 500, 1.0), &list);  // kept; applying it does nothing
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[0].frame, 3);
  EXPECT_EQ(list.entries[0].keyword, kX);
  EXPECT_EQ(list.entries[0].value, 2.5);
}

// Entries stay in the order they were added, not sorted by frame, and the search skips those of
// other frames.
TEST(KeyframeList, SearchVisitsOneFrameInInsertionOrder) {
  KeyframeList list;
  list.Add(5, kA, 1.0);
  list.Add(0, kX, 2.0);
  list.Add(5, kB, 3.0);
  list.Add(5, kA, 4.0);  // a second one of the same keyword is not merged

  Keyframe* key = list.FindFirst(5);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->value, 1.0);
  key = list.FindNext();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->value, 3.0);
  key = list.FindNext();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->value, 4.0);
  EXPECT_EQ(list.FindNext(), nullptr);
  // Once exhausted, the search keeps returning null and does not start over.
  EXPECT_EQ(list.FindNext(), nullptr);

  EXPECT_EQ(list.FindFirst(3), nullptr);
  key = list.FindFirst(0);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->keyword, kX);
  // The match is the second entry, index 1, so the cursor rests at 2.
  EXPECT_EQ(list.cursor, 2);  // moved past the entry returned
  EXPECT_EQ(list.searchFrame, 0);
}

TEST(KeyframeList, ClearResetsTheSearchAndTextSettingsButKeepsTheKeyframes) {
  KeyframeList list;
  list.Add(1, kX, 1.0);
  // A made-up handle that is only stored and compared, never used to draw.
  HFONT font = reinterpret_cast<HFONT>(static_cast<intptr_t>(0x1234));
  list.SetFont(font);
  EXPECT_EQ(list.font, font);
  list.charDelay = 4;
  list.FindFirst(1);
  list.Clear();
  EXPECT_EQ(list.cursor, 0);
  EXPECT_EQ(list.searchFrame, 0);
  EXPECT_EQ(list.charDelay, 0);
  EXPECT_EQ(list.font, nullptr);
  EXPECT_EQ(list.entries.size(), 1u);
}

}  // namespace
