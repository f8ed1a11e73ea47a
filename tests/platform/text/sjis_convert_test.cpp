// Shift-JIS (code page 932) to UTF-8.
#include "platform/user/sdl_bridge.h"
#include "../user/user_test_window.h"

namespace {

using platform::detail::ShiftJisToUtf8;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(UserShiftJis, LiteralsAreShiftJisBytes) {
  EXPECT_EQ(std::string("終了しますか？"),
            "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48");
}

TEST(UserShiftJis, ConvertsCodePage932) {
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
  for (const Case& c : cases) EXPECT_EQ(ShiftJisToUtf8(c.input), c.expected) << c.expected;
}

TEST(UserShiftJis, InvalidBytesBecomeReplacementCharacters) {
  const std::string replacement = Utf8(u8"\uFFFD");
  EXPECT_EQ(ShiftJisToUtf8("A\xFF" "B"), "A" + replacement + "B");
  EXPECT_EQ(ShiftJisToUtf8("A\x82"), "A" + replacement);  // lead byte at the end
  EXPECT_EQ(ShiftJisToUtf8("\x82\x20x"), replacement + " x");  // lead byte without a trail
  EXPECT_EQ(ShiftJisToUtf8(nullptr), "");
}

}  // namespace
