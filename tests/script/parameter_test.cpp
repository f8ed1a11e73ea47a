// The parameter readers: the expression evaluator over a table of cases, string parameters with
// variables inserted, and the command log they fill.
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/command_record.h"
#include "script_fixture.h"

namespace script_test {
namespace {

// Adds a fixed set of variables to the empty table of the fixture; the expected values in the
// tables below are worked out from them.
class ParameterTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    variables->numbers.push_back(new NumericVariable{"n", 4.0});
    variables->numbers.push_back(new NumericVariable{"m", 2.5});
    variables->numbers.push_back(new NumericVariable{"k", 3.0});
    variables->numbers.push_back(new NumericVariable{"neg", -1.5});
    // A search for the closing bracket that goes byte by byte would end inside this name; it has
    // to step over whole characters.
    variables->numbers.push_back(new NumericVariable{"‐", 7.0});  // second byte is "]"
    variables->strings.push_back(new StringVariable{"name", "太郎"});
    // One copy fits the 256-byte buffer of the string tests, two copies (400 bytes) do not.
    variables->strings.push_back(new StringVariable{"big", std::string(200, 'x')});
  }
};

// A result of 1 means a value above zero, 2 one below zero and 0 zero itself. Negative results are
// failures, and for them the value column is not used.
struct ExpressionCase {
  const char* text;
  int result;
  double value;  // when the result is 0, 1 or 2
};

TEST_F(ParameterTest, ExpressionsEvaluateAsTheTableSays) {
  const std::string longSum = [] {
    std::string sum = ",1";
    for (int i = 0; i < 30; ++i) sum += "+1";  // 61 tokens and the terminator
    return sum + ";";
  }();
  const std::string tooLong = [] {
    std::string sum = ",1";
    for (int i = 0; i < 31; ++i) sum += "+1";  // 63 tokens and the terminator
    return sum + ";";
  }();
  // A negated group followed by a literal that is left over: "(", "2", ")", "3", then 29 "+1"
  // make 62 tokens and the terminator the 63rd; the minus is no token of its own.
  const std::string negatedAtTheLimit = [] {
    std::string sum = ",-(2)3";
    for (int i = 0; i < 29; ++i) sum += "+1";
    return sum + ";";
  }();
  const std::string negatedBeyondTheLimit = [] {
    std::string sum = ",-(2)3";
    for (int i = 0; i < 29; ++i) sum += "+1";
    return sum + "+;";  // 64 tokens
  }();
  const std::string manyFractionDigits = ",0." + std::string(240, '3') + ";";
  const ExpressionCase cases[] = {
      {",5;", 1, 5},
      {",2+3*4;", 1, 14},
      {",(2+3)*4;", 1, 20},
      {",8-3-2;", 1, 3},
      {",7/2;", 1, 3.5},
      {",-5;", 2, -5},
      {",3*-2;", 2, -6},
      {",;", 0, 0},
      {",7%0;", -7, 0},
      {",7%0.5;", -7, 0},
      {",1/0;", -6, 0},
      {",1);", -6, 0},
      {",);", -6, 0},
      {",(1+2;", 1, 3},
      {",12", -2, 0},
      {"3;", -1, 0},
      {"", -1, 0},
      {",[m]*2;", 1, 5},
      {",[x]+1;", 1, 1},
      {",[x+1;", -4, 0},
      {",[n;", -4, 0},
      {",[‐]+1;", 1, 8},
      {",7%3;", 1, 1},
      {",-7%3;", 2, -1},
      {",7.9%2.5;", 1, 1},
      {",+5;", 1, 5},
      {",*5;", 0, 0},
      {",--5;", 2, -5},
      {",2.25;", 1, 2.25},
      {",1.;", 1, 1},
      {",abc_]\"5;", 1, 5},
      // Subtraction after ")" and after a variable, a minus before a variable or a group,
      // a literal that starts with ".", nested groups.
      {",(1+2)-3;", 0, 0},
      {",[n]-1;", 1, 3},
      {",-[n];", 2, -4},
      {",-(2+3);", 2, -5},
      {",-(2+3)*4;", 2, -20},
      {",8/-(2);", 2, -4},
      {",.5;", 1, 0.5},
      {",((5));", 1, 5},
      {",((1+2));", 1, 3},
      {",(1*((2));", 1, 2},
      {",((1+2)*(3+4))-1;", 1, 20},
      // The limits: saturating literals, defined remainders, bounded token lists.
      {",99999999999;", 1, 2147483647},
      {",99999999999*99999%7;", 1, 1},
      {",(-2147483647-1)%-1;", 0, 0},
      {",1.99999999999999999999;", 1, 2},
      {longSum.c_str(), 1, 31},
      {tooLong.c_str(), -6, 0},
      // Fraction digits never saturate, however many there are.
      {",0.9999999999;", 1, 0.9999999999},
      {",1.23456789012;", 1, 1.23456789012},
      {",-0.0000000001;", 2, -1e-10},
      {manyFractionDigits.c_str(), 1, 1.0 / 3.0},
      // A minus before a group negates the group, not a later operand.
      {",-(2)3;", 2, -2},
      {",-(2)(3);", 2, -2},
      {",-(-(2));", 1, 2},
      {",-((2)+1);", 2, -3},
      {negatedAtTheLimit.c_str(), 2, -2},
      {negatedBeyondTheLimit.c_str(), -6, 0},
  };
  auto reader = Reader();
  for (const ExpressionCase& c : cases) {
    double value = -12345.0;
    const char* cursor = c.text;
    const int result = reader->EvaluateExpression(&value, cursor, ',');
    EXPECT_EQ(c.result, result) << c.text;
    if (c.result >= 0) {
      EXPECT_NEAR(c.value, value, 1e-9) << c.text;
    } else {
      EXPECT_EQ(-12345.0, value) << c.text << ": a failure leaves the value";
    }
  }
}

// The comma that ends 1 is also the one that opens 2, which is why the reader must not step over
// it. After the ";" the string reader moves on to the quote and leaves the cursor on the comma
// that the last number needs.
TEST_F(ParameterTest, TheTerminatorStaysForTheNextParameter) {
  auto reader = Reader();
  const char line[] = ",1,2;\"s\",3;";
  const char* cursor = line;
  double a = 0, b = 0, c = 0;
  char text[256];
  EXPECT_EQ(1, reader->EvaluateExpression(&a, cursor, ','));
  EXPECT_EQ(',', *cursor);
  EXPECT_EQ(1, reader->EvaluateExpression(&b, cursor, ','));
  EXPECT_EQ(';', *cursor);
  EXPECT_EQ(1, reader->ReadStringParam(text, cursor, 256, '"'));
  EXPECT_EQ(1, reader->EvaluateExpression(&c, cursor, ','));
  EXPECT_EQ(1, a);
  EXPECT_EQ(2, b);
  EXPECT_EQ(3, c);
  EXPECT_STREQ("s", text);
}

// A result of 0 or more is the length in bytes, with two bytes for each kana or kanji: 太郎さん gives
// 8.
struct StringCase {
  const char* text;
  int result;
  const char* out;   // for results of 0 and more, -1 and -2
  char rest;         // the byte the cursor is left on, for results of 0 and more
};

TEST_F(ParameterTest, StringParametersReadQuotedTextWithVariables) {
  // Text before the opening quote is skipped, but a variable there is inserted. A ";" ends the
  // string even inside quotes, and the cursor then stands behind it. Numbers get three decimals,
  // and an unknown variable adds nothing. Results -1 and -2 empty the output, while -3 (too long)
  // and -4 (bracket not closed) leave it as it was.
  const StringCase cases[] = {
      {"\"Hello\";", 5, "Hello", ';'},
      {"\"a;b\";", 1, "a", 'b'},
      {"\"abc", -2, "", 0},
      {"", -1, "", 0},
      {";", -1, "", 0},
      {",12,\"x\"", 1, "x", 0},
      {"\"[name]さん\"", 8, "太郎さん", 0},
      {"\"No.[k]\"", 8, "No.3.000", 0},
      {"\"[neg]\"", 6, "-1.500", 0},
      {"\"[zz]!\"", 1, "!", 0},
      {"[name]\"!\"", 5, "太郎!", 0},
      {"\"[‐]\"", 5, "7.000", 0},
      {"\"[name\"", -4, "unchanged", 0},
      {"\"[name;]\"", -4, "unchanged", 0},
      {"\"[big][big]\"", -3, "unchanged", 0},
      {"\"表\"", 2, "表", 0},
  };
  auto reader = Reader();
  for (const StringCase& c : cases) {
    char out[256];
    std::strcpy(out, "unchanged");
    const char* cursor = c.text;
    const int result = reader->ReadStringParam(out, cursor, 256, '"');
    EXPECT_EQ(c.result, result) << c.text;
    EXPECT_STREQ(c.out, out) << c.text;
    if (result >= 0) {
      EXPECT_EQ(c.rest, *cursor) << c.text;
    }
  }
}

// Switches LC_NUMERIC to a locale whose decimal point is a comma: the system's de_DE.UTF-8, or
// the one the build made in TEST_LOCALE_DIR.
bool UseCommaLocale() {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
#ifdef TEST_LOCALE_DIR
    const char* previous = std::getenv("LOCPATH");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("LOCPATH", TEST_LOCALE_DIR, 1);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (previous != nullptr) {
      setenv("LOCPATH", saved.c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
#endif
  }
  const std::lconv* conventions = std::localeconv();
  return conventions != nullptr && std::strcmp(conventions->decimal_point, ",") == 0;
}

TEST_F(ParameterTest, NumbersInTextDoNotFollowTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  ASSERT_TRUE(UseCommaLocale()) << "no locale with a decimal comma (de_DE.UTF-8) could be had";
  auto reader = Reader();
  char out[256];
  const char* cursor = "\"[m]\"";
  EXPECT_EQ(5, reader->ReadStringParam(out, cursor, 256, '"'));
  EXPECT_STREQ("2.500", out);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(ParameterTest, CommandsLogTheirParametersInReadingOrder) {
  ScriptObject* script = Run(Lines({
      "#InputWait,2,,10;",
      "#VarStr\"s\"\"v\";",
  }));
  Step();  // the wait yields after the first line; its area starts at x 10
  // Two clicks because the first parameter asks for 2; x 20 lies inside the area.
  Click(20, 20);
  Click(20, 20);
  Step();
  ASSERT_EQ(2u, script->commandLog.size());
  const CommandRecord* wait = script->commandLog[0];
  EXPECT_EQ(107, wait->opcode);
  ASSERT_EQ(6u, wait->numericParams.size());
  // The line gives 2, an empty parameter that reads as 0, and 10. The last three are filled in
  // where the line stops, and they are logged like the others.
  const double expected[] = {2, 0, 10, 0, 800, 600};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(i, wait->numericParams[i]->index);
    EXPECT_EQ(0, wait->numericParams[i]->kind);
    EXPECT_EQ(expected[i], wait->numericParams[i]->value) << i;
  }
  const CommandRecord* var = script->commandLog[1];
  EXPECT_EQ(132, var->opcode);
  ASSERT_EQ(2u, var->stringParams.size());
  EXPECT_EQ(0, var->stringParams[0]->index);  // a new call numbers from 0 again
  EXPECT_EQ("s", var->stringParams[0]->text);
  EXPECT_EQ("v", var->stringParams[1]->text);
}

}  // namespace
}  // namespace script_test
