/*
 * Exercises the Shift-JIS text helpers at the bytes where treating text as single bytes would go
 * wrong, chiefly a trail byte with the same value as an ASCII character. Lead-byte tables settle
 * which bytes open a pair, and the replace and search cases then show whole pairs being stepped
 * over. The inputs are ordinary Japanese literals, so they mean what they show only if they
 * compile to Shift-JIS, which one test pins.
 */
#include "framework/sjis_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SjisTextTest, LeadByteRanges) {
  struct Case {
    unsigned char byte;
    bool lead;      // IsLeadByte
    bool walkLead;  // IsMbcsLeadByte
  } cases[] = {
      {0x80, false, false}, {0x81, true, true},   {0x9F, true, true},   {0xA0, false, false},
      {0xDF, false, false}, {0xE0, true, true},   {0xFC, true, true},   {0xFD, true, false},
      {0xFE, true, false},  {0xFF, false, false}, {0x41, false, false}, {0x5C, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLeadByte(c.byte), c.lead) << std::hex << int(c.byte);
    EXPECT_EQ(IsMbcsLeadByte(c.byte), c.walkLead) << std::hex << int(c.byte);
  }
}

TEST(SjisTextTest, JapaneseLiteralsAreShiftJisBytes) {
  const std::string text = "終了しますか？";
  // Seven characters give fourteen bytes; in UTF-8 the literals in the other tests would lose
  // their backslash-valued trail byte.
  EXPECT_EQ(text, "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48");
}

TEST(SjisTextTest, ReplaceWalksByCharacters) {
  struct Case {
    const char* text;
    const char* find;
    const char* repl;
    const char* expected;
  } cases[] = {
      // "ソ" is 83 5C: its trail byte equals a backslash and must stay whole.
      {"a\\ソ\\b", "\\", "", "aソb"},
      {"\tx\t y\t", "\t", "", "x y"},
      {"# Msg Draw ;", " ", "", "#MsgDraw;"},
      {"ソソ", "ソ", "", ""},
      {"abc", "", "", "abc"},
      {"abc", "bc", "", "abc"},  // two bytes never match two one-byte characters
      {"あいう", "い", "x", "あxう"},
      // A lead byte just before the terminator stands alone.
      {"ab\x83", "\x83", "", "ab"},
  };
  for (const Case& c : cases) {
    std::string buffer = c.text;
    EXPECT_EQ(ReplaceMbcsChar(buffer.data(), c.find, c.repl), 0) << c.text;
    EXPECT_STREQ(buffer.c_str(), c.expected) << c.text;
  }
  char empty[1] = "";
  EXPECT_EQ(ReplaceMbcsChar(empty, "a", "b"), 1);
}

TEST(SjisTextTest, ReplaceNeverGrowsPastTheText) {
  char buffer[8] = "aaa";
  buffer[4] = 'Z';  // a byte beyond the text that must survive
  EXPECT_EQ(ReplaceMbcsChar(buffer, "a", "bb"), 0);
  // The three-byte text has room for one "bb"; a second would need four bytes, so the result ends
  // there.
  EXPECT_EQ(std::string(buffer), "bb");
  EXPECT_EQ(buffer[4], 'Z');
}

TEST(SjisTextTest, NameCharacters) {
  for (char c : std::string("azAZ09")) EXPECT_TRUE(IsAsciiAlnum(c)) << c;
  // '@', '[', '`' and '{' sit directly beside the letter ranges, which catches a bound that is off
  // by one.
  for (char c : std::string("_-@[` {\x80\x82\xE0\xFF")) EXPECT_FALSE(IsAsciiAlnum(c)) << int(c);
  EXPECT_TRUE(CharEquals('_', '_'));
  EXPECT_FALSE(CharEquals('_', '-'));
}

TEST(SjisTextTest, ReverseFindSkipsTrailBytes) {
  EXPECT_EQ(ReverseFindMbcs("dir\\ソ", '\\'), 3);
  EXPECT_EQ(ReverseFindMbcs("ソ", '\\'), -1);
  EXPECT_EQ(ReverseFindMbcs("a\\b\\c", '\\'), 3);
  EXPECT_TRUE(IsTrailBytePosition("aソ", 2));
  EXPECT_FALSE(IsTrailBytePosition("aソ", 1));
  EXPECT_FALSE(IsTrailBytePosition("a\\", 1));
}

}  // namespace
