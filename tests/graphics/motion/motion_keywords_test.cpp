/*
 * Pins the numbering that ties keyword names, table positions and enum values together. One test
 * compares hand-written indices with both the lookup and the enum, the next takes each name from
 * the table and looks it up again, and the last feeds near misses that must give -1. A keyword
 * inserted near the front of the table shifts those behind it and fails the first test.
 */
#include "graphics/motion_keywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(MotionKeywords, FamiliesSitAtTheirIndices) {
  struct Case {
    const char* name;
    int index;
    MotionKeyword keyword;
  };
  const Case cases[] = {
      {"X", 0, MotionKeyword::X},           {"RVZ", 26, MotionKeyword::RVZ},
      {"W", 27, MotionKeyword::W},          {"RVH", 44, MotionKeyword::RVH},
      {"SX", 45, MotionKeyword::SX},        {"RVSY", 62, MotionKeyword::RVSY},
      {"T", 63, MotionKeyword::T},          {"RVT", 71, MotionKeyword::RVT},
      {"A", 72, MotionKeyword::A},          {"VA", 84, MotionKeyword::VA},
      {"RVB", 107, MotionKeyword::RVB},     {"INDEX", 108, MotionKeyword::INDEX},
      {"ALIGNY", 110, MotionKeyword::ALIGNY}, {"PLAY", 111, MotionKeyword::PLAY},
      {"VOL", 114, MotionKeyword::VOL},     {"VVOL", 117, MotionKeyword::VVOL},
      {"TIME", 118, MotionKeyword::TIME},   {"END", 119, MotionKeyword::END},
      {"WAIT", 123, MotionKeyword::WAIT},   {"NONE", 125, MotionKeyword::NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindMotionKeyword(c.name), c.index);
    EXPECT_EQ(static_cast<int>(c.keyword), c.index);
  }
}

TEST(MotionKeywords, EveryNameIsFoundAtItsOwnIndexAndOnlyThere) {
  std::set<std::string> seen;
  for (int i = 0; i < kMotionKeywordCount; ++i) {
    EXPECT_EQ(FindMotionKeyword(MotionKeywordTable[i]), i) << MotionKeywordTable[i];
    // insert gives false in second for a name already seen, so a duplicate is reported by its
    // name.
    EXPECT_TRUE(seen.insert(MotionKeywordTable[i]).second) << MotionKeywordTable[i];
  }
}

TEST(MotionKeywords, OnlyExactSpellingsMatch) {
  // The length 4 keeps the NUL inside the string; without it the constructor would stop after END,
  // which is a real keyword. XMI and XMINX are one letter short of and beyond XMIN, so a prefix
  // match in either direction fails.
  for (const std::string& name :
       {std::string("end"), std::string(""), std::string("x"), std::string("XMI"),
        std::string("XMINX"), std::string("END "), std::string(" END"), std::string("END\0", 4),
        std::string("TIMEEND")}) {
    EXPECT_EQ(FindMotionKeyword(name), -1) << '"' << name << '"';
  }
}

}  // namespace
