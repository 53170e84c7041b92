/*
 * Pins down the results of the runtime's text and number helpers, above all at their edges.
 * Failures are checked by the error number they carry: 6 for a result out of range, 11 for a zero
 * divisor. The random-number checks share one generator state, so the order of their calls
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/error.h"
#include "runtime/numerics.h"
#include "runtime/text.h"

using namespace vesk;

TEST(Text, CaseAndDecimal) {
  EXPECT_EQ(lower(u"AbC\u00C9"), u"abc\u00E9");
  EXPECT_TRUE(equalsNoCase(u"!HShell", u"!hshell"));
  EXPECT_FALSE(equalsNoCase(u"!hshell ", u"!hshell"));
  EXPECT_EQ(decimal(0), u"0");
  EXPECT_EQ(decimal(-2147483648LL), u"-2147483648");
  EXPECT_EQ(toUtf8(fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80")), "caf\xC3\xA9 \xF0\x9F\x98\x80");
}

TEST(Numerics, RoundingHalvesToEven) {
  struct { double v; int32_t r; } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {7.5, 8}, {6.5, 6}, {0.49, 0}, {2147483647.4, 2147483647},
      {-2147483648.4, INT32_MIN}};
  for (auto& c : cases) EXPECT_EQ(roundToInt32(c.v), c.r) << c.v;
  // The range applies to the rounded value: 2147483647.4 above still fits, while 2147483647.6
  // would round to 2147483648 and raises 6.
  for (double v : {2147483647.6, -2147483649.0, double(NAN), double(INFINITY)}) {
    try { roundToInt32(v); FAIL() << v; } catch (const Error& e) { EXPECT_EQ(e.number(), 6); }
  }
}

TEST(Numerics, IntegerDivision) {
  EXPECT_EQ(intDivide(-7, 2), -3);
  EXPECT_EQ(intRemainder(-7, 3), -1);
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
  // Must directly follow the call that produced b, since any other draw would change the last
  // value.
  EXPECT_EQ(randomNumber(0), b);    // zero repeats the last value
  EXPECT_NE(randomNumber(1), b);
  for (int i = 0; i < 100000; ++i) {
    float v = randomNumber(1);
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
  }
}
