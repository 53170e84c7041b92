/*
 * Checks the runtime's text and number helpers against tables of inputs and expected results. Text
 * goes through fromUtf8 into UTF-16 units and back through toUtf8, so the tables can hold ordinary
 * string literals. Numeric failures are recognised by the number of the thrown Error: 6 where no
 * 32-bit integer can hold the result, 11 for a zero divisor. The random number calls share hidden
 * state, so the order of those checks matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/error.h"
#include "runtime/numerics.h"
#include "runtime/text.h"

using namespace vesk;

// The simple case mappings of every script, one character to one character.
TEST(Text, LetterCase) {
  const struct {
    const char* text;
    const char* lowered;
    const char* uppered;
  } cases[] = {
      {"AbC\u00C9\u00FF", "abc\u00E9\u00FF", "ABC\u00C9\u0178"},     // Latin-1; \u00FF upper-cases beyond it
      {"\u03A9MEGA \u03C9mega", "\u03C9mega \u03C9mega", "\u03A9MEGA \u03A9MEGA"},  // Greek
      {"\u03A3\u03C3\u03C2", "\u03C3\u03C3\u03C2", "\u03A3\u03A3\u03A3"},  // final sigma keeps its form
      {"\u0427\u0410\u0421\u042B \u0447\u0430\u0441\u044B \u0401", "\u0447\u0430\u0441\u044B \u0447\u0430\u0441\u044B \u0451",
       "\u0427\u0410\u0421\u042B \u0427\u0410\u0421\u042B \u0401"},  // Cyrillic
      {"\u0152uvre \u0153", "\u0153uvre \u0153", "\u0152UVRE \u0152"},  // \u0152 and \u0153
      {"I\u0131i\u0130", "i\u0131ii", "III\u0130"},  // dotless i upper-cases to I; dotted I lower-cases to i
      {"\u017F", "\u017F", "S"},                 // long s
      {"\u01C4\u01C5\u01C6", "\u01C6\u01C6\u01C6", "\u01C4\u01C4\u01C4"},  // title case
      {"\u212A\u00DF\u1E9E", "k\u00DF\u00DF", "\u212A\u00DF\u1E9E"},  // Kelvin sign; sharp s has no simple capital
      {"\U00010400\U00010428", "\U00010428\U00010428", "\U00010400\U00010400"},  // beyond the basic plane
      {"5!_\u4E2D\u20AC\u00AA", "5!_\u4E2D\u20AC\u00AA", "5!_\u4E2D\u20AC\u00AA"},  // no case
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toUtf8(lower(fromUtf8(c.text))), c.lowered) << c.text;
    EXPECT_EQ(toUtf8(upper(fromUtf8(c.text))), c.uppered) << c.text;
  }
  // Built from raw units because valid UTF-8 cannot carry lone surrogates. The low one stands
  // before the high one, so they form no pair and must pass unchanged while the A beside them is
  // lowered.
  const Text loneSurrogates{u'A', char16_t(0xDC00), char16_t(0xD801)};
  EXPECT_EQ(lower(loneSurrogates), (Text{u'a', char16_t(0xDC00), char16_t(0xD801)}));

  // Equal without regard to case is equal after lower-casing.
  const struct {
    const char *a, *b;
    bool equal;
  } pairs[] = {
      {"!HShell", "!hshell", true},          {"!hshell ", "!hshell", false},
      {"!\u03A9MEGA", "!\u03C9mega", true},   {"\u0427\u0410\u0421\u042B", "\u0447\u0430\u0441\u044B", true},
      {"!\u0152UVRE", "!\u0153uvre", true},   {"\U00010400", "\U00010428", true},
      {"\u0130", "i", true},                 {"\u0131", "i", false},
      {"\u017F", "s", false},                {"\u03C2", "\u03C3", false},
      {"\u212A", "K", true},                 {"\u00DF", "\u1E9E", true},
      {"\U00010400", "ab", false},           {"a", "\u00E1", false},
  };
  // Upper-casing would give other answers: U+017F and s share the capital S, yet count as
  // different. U+10400 against "ab" compares two texts of two units each, so equal length proves
  // nothing.
  for (const auto& p : pairs) EXPECT_EQ(equalsNoCase(fromUtf8(p.a), fromUtf8(p.b)), p.equal) << p.a << " " << p.b;
}

TEST(Text, Decimal) {
  EXPECT_EQ(decimal(0), u"0");
  EXPECT_EQ(decimal(-2147483648LL), u"-2147483648");
  EXPECT_EQ(toUtf8(fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80")), "caf\xC3\xA9 \xF0\x9F\x98\x80");
}

TEST(Numerics, RoundingHalvesToEven) {
  struct { double v; int32_t r; } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {7.5, 8}, {6.5, 6}, {0.49, 0}, {2147483647.4, 2147483647},
      {-2147483648.4, INT32_MIN}};
  for (auto& c : cases) EXPECT_EQ(roundToInt32(c.v), c.r) << c.v;
  // The range is judged after rounding: 2147483647.4 above still gives the maximum, while
  // 2147483647.6 would become 2147483648 and raises 6.
  for (double v : {2147483647.6, -2147483649.0, double(NAN), double(INFINITY)}) {
    try { roundToInt32(v); FAIL() << v; } catch (const Error& e) { EXPECT_EQ(e.number(), 6); }
  }
}

TEST(Numerics, IntegerDivision) {
  // The quotient is cut toward zero, -3.5 to -3, and the remainder takes the dividend's sign: -7 -
  // (-2 * 3) = -1.
  EXPECT_EQ(intDivide(-7, 2), -3);
  EXPECT_EQ(intRemainder(-7, 3), -1);
  // The plain C++ expression is undefined here, because the quotient 2147483648 overflows. The
  // remainder still has the answer 0, whereas intDivide reports 6 for the same operands.
  EXPECT_EQ(intRemainder(INT32_MIN, -1), 0);
  auto code = [](auto f) { try { f(); } catch (const Error& e) { return e.number(); } return 0; };
  EXPECT_EQ(code([] { intDivide(1, 0); }), 11);
  EXPECT_EQ(code([] { intRemainder(1, 0); }), 11);
  EXPECT_EQ(code([] { intDivide(INT32_MIN, -1); }), 6);
  EXPECT_EQ(standardError(11).description(), u"Division by zero");
}

TEST(Numerics, RandomContract) {
  float a = randomNumber(-3);
  EXPECT_EQ(randomNumber(-3), a);   // same negative x, same value
  float b = randomNumber(1);
  EXPECT_EQ(randomNumber(0), b);    // zero repeats the last value
  // The call with 0 did not advance the sequence, so this is the draw right after b.
  EXPECT_NE(randomNumber(1), b);
  for (int i = 0; i < 100000; ++i) {
    float v = randomNumber(1);
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
  }
}
