// Shift-JIS (code page 932): the lead-byte ranges and the conversions.
#include "platform/text/shift_jis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::text::IsCodePage932LeadByte;
using platform::text::IsLeadByteUpToFE;
using platform::text::ShiftJisToUtf32;
using platform::text::ShiftJisToUtf8;
using platform::text::ShiftJisToUtf8Exact;
using platform::text::Utf8ToShiftJis;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(ShiftJisLeadBytes, TheTwoRangesDifferOnlyInFDAndFE) {
  struct Case {
    unsigned char byte;
    bool codePage932;
    bool upToFE;
  } cases[] = {
      {0x00, false, false}, {0x7F, false, false}, {0x80, false, false}, {0x81, true, true},
      {0x9F, true, true},   {0xA0, false, false}, {0xDF, false, false}, {0xE0, true, true},
      {0xEF, true, true},   {0xFC, true, true},   {0xFD, false, true},  {0xFE, false, true},
      {0xFF, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCodePage932LeadByte(c.byte), c.codePage932) << std::hex << int(c.byte);
    EXPECT_EQ(IsLeadByteUpToFE(c.byte), c.upToFE) << std::hex << int(c.byte);
  }
  // Every byte outside the listed ones agrees with the ranges too.
  for (int b = 0; b < 256; ++b) {
    const bool low = b >= 0x81 && b <= 0x9F;
    EXPECT_EQ(IsCodePage932LeadByte(b), low || (b >= 0xE0 && b <= 0xFC)) << b;
    EXPECT_EQ(IsLeadByteUpToFE(b), low || (b >= 0xE0 && b <= 0xFE)) << b;
  }
}

TEST(ShiftJisToUtf8, LiteralsAreShiftJisBytes) {
  EXPECT_EQ(std::string("終了しますか？"),
            "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48");
}

TEST(ShiftJisToUtf8, ConvertsCodePage932) {
  struct Case {
    const char* input;
    std::string expected;
  } cases[] = {
      {"\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48", Utf8(u8"終了しますか？")},
      {"Error(-2147467259)", "Error(-2147467259)"},
      {"\xB1\xB2", Utf8(u8"ｱｲ")},        // half-width katakana
      {"\x87\x40", Utf8(u8"①")},         // a circled digit: code page 932 only
      {"\x81\x60", Utf8(u8"\uFF5E")},    // the wave dash is the full-width tilde in 932
      {"\x81\x5F", Utf8(u8"\uFF3C")},    // and the backslash is the full-width one
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShiftJisToUtf8(c.input), c.expected) << c.expected;
    EXPECT_EQ(ShiftJisToUtf8Exact(c.input), c.expected) << c.expected;
  }
}

TEST(ShiftJisToUtf8, InvalidBytesBecomeReplacementCharacters) {
  const std::string replacement = Utf8(u8"\uFFFD");
  EXPECT_EQ(ShiftJisToUtf8("A\xFF" "B"), "A" + replacement + "B");
  EXPECT_EQ(ShiftJisToUtf8("A\x82"), "A" + replacement);  // lead byte at the end
  EXPECT_EQ(ShiftJisToUtf8("\x82\x20x"), replacement + " x");  // lead byte without a trail
  EXPECT_EQ(ShiftJisToUtf8(nullptr), "");
}

TEST(ShiftJisExact, TextThatDoesNotConvertGivesNothing) {
  for (const char* input : {"A\xFF" "B", "A\x82", "\x82\x20x"})
    EXPECT_FALSE(ShiftJisToUtf8Exact(input).has_value()) << input;
  EXPECT_FALSE(ShiftJisToUtf32("\x82").has_value());
  // "①" has a code-page-932 form; a character outside the code page has none.
  EXPECT_EQ(Utf8ToShiftJis(Utf8(u8"①")), "\x87\x40");
  EXPECT_FALSE(Utf8ToShiftJis(Utf8(u8"\U0001F600")).has_value());
  EXPECT_FALSE(Utf8ToShiftJis("\xC3").has_value());  // a cut UTF-8 sequence
}

TEST(ShiftJisExact, RoundTripsAndKeepsEveryByte) {
  const std::string sjis = "\x83\x5C\x83\x74\x83\x67\\data\\bg01.png";  // "ソフト\data\bg01.png"
  const std::optional<std::string> utf8 = ShiftJisToUtf8Exact(sjis);
  ASSERT_TRUE(utf8.has_value());
  EXPECT_EQ(*utf8, Utf8(u8"ソフト\\data\\bg01.png"));
  EXPECT_EQ(Utf8ToShiftJis(*utf8), sjis);
  // Longer than one conversion buffer, with a zero byte inside.
  std::string longText(1000, 'a');
  longText += std::string("\0", 1);
  for (int i = 0; i < 300; ++i) longText += "\x82\xA0";
  const std::optional<std::string> longUtf8 = ShiftJisToUtf8Exact(longText);
  ASSERT_TRUE(longUtf8.has_value());
  EXPECT_EQ(longUtf8->size(), 1001u + 300u * 3u);
  EXPECT_EQ(Utf8ToShiftJis(*longUtf8), longText);
}

TEST(ShiftJisExact, Utf32HasOneCodePointPerCharacter) {
  EXPECT_EQ(ShiftJisToUtf32("A\x82\xA0\xB1\x87\x40"), std::u32string(U"Aあｱ①"));
  EXPECT_EQ(ShiftJisToUtf32(""), std::u32string());
}

}  // namespace
