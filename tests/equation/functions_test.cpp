#include <cmath>
#include <limits>

#include "equation/functions.h"
#include "equation_internals.h"

using namespace vesk;

namespace {
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double HalfPi = 1.5707963267948966;

// Within `tolerance` of `expected`, relative to it (absolute near 0).
void expectNear(double actual, double expected, double tolerance) {
  // NaN is unequal to everything, itself included, so it needs its own test before any comparison.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else if (std::isinf(expected)) {
    // Infinity needs exact equality: the difference of two equal infinities is NaN, which no
    // tolerance accepts.
    EXPECT_EQ(actual, expected);
  } else {
    // The factor never drops below 1, so an expected 180 with 1e-14 allows 1.8e-12, while an
    // expected value between -1 and 1 gets the plain tolerance as an absolute bound.
    EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::fabs(expected)));
  }
}
}  // namespace

TEST(Functions, TableHoldsTheTokensInOrder) {
  const char16_t* tokens[] = {
      u"abs(",     u"atn(",     u"arctan(",   u"cos(",    u"exp(",     u"fix(",     u"int(",      u"log(",
      u"rnd(",     u"sgn(",     u"sin(",      u"sqr(",    u"tan(",     u"min(",     u"max(",      u"random(",
      u"mod(",     u"logn(",    u"rand(",     u"sec(",    u"cosec(",   u"cotan(",   u"arcsin(",   u"arccos(",
      u"arcsec(",  u"arccosec(", u"arccotan(", u"sinh(",   u"cosh(",    u"tanh(",    u"sech(",     u"cosech(",
      u"cotanh(",  u"arcsinh(", u"arccosh(",  u"arctanh(", u"arcsech(", u"arccosech(", u"arccotanh(", u"log10(",
      u"log2(",    u"ln(",      u"deg(",      u"rad("};
  // A wrong count must end the test here, because the loop below uses 44 as the bound for both the
  // table and the local array.
  ASSERT_EQ(equation::functionCount(), 44);
  for (int16_t i = 0; i < 44; ++i) {
    EXPECT_EQ(equation::functionToken(i), tokens[i]);
    EXPECT_EQ(equation::functionRow(tokens[i]), i);
  }
  // The opening parenthesis is part of the token and the lookup is case-sensitive. "SIN(0)" still
  // solves in the next test because clsEquation lowers the text when it is assigned.
  EXPECT_EQ(equation::functionRow(u"sin"), equation::NoFunction);
  EXPECT_EQ(equation::functionRow(u"SIN("), equation::NoFunction);
}

TEST(Functions, Radians) {
  struct { const char* text; double value; double tolerance; } rows[] = {
      {"abs(-3)+1", 4, 0},          {"fix(-2.5)", -2, 0},          {"int(-2.5)", -3, 0},
      {"sgn(-3)", -1, 0},           {"sgn(0)", 0, 0},              {"sgn(4)", 1, 0},
      {"sgn(sqr(-4))", 0, 0},       {"sgn(0/0)", 0, 0},            // NaN has no sign
      {"sqr(16)", 4, 0},            {"sqr(-4)", NAN, 0},           {"exp(1000)", Infinity, 0},
      {"min(3,1)", 1, 0},           {"max(1,5,3)", 3, 0},          {"min(4,9)", 4, 0},
      {"mod(7.5,2)", 0, 0},         {"mod(-7,3)", -1, 0},          {"logn(8,2)", 3, 1e-15},
      {"log2(8)", 3, 1e-15},        {"log10(1000)", 3, 1e-15},     {"ln(1)", 0, 0},
      {"log(e)", 0.99999999983, 1e-11}, {"cosh(0)", 1, 0},         {"cosh(1)", 1.5430806348152, 1e-12},
      {"tanh(1)", 0.7615941559558, 1e-12}, {"sinh(1)", 1.1752011936438, 1e-12},
      {"arcsin(1)", HalfPi, 0},    {"arccos(0)", HalfPi, 1e-15}, {"arccos(1)", 0, 1e-15},
      {"arcsinh(1)", 0.8813735870195, 1e-12}, {"arctanh(0.5)", 0.5493061443341, 1e-12},
      {"arcsech(0.5)", 1.3169578969248, 1e-12}, {"arccosech(2)", 0.4812118250596, 1e-12},
      {"arccotanh(2)", 0.5493061443341, 1e-12}, {"arccosh(2)", 1.3169578969248, 1e-12},
      {"sin(cos(0))", 0.8414709848079, 1e-12}, {"SIN(0)", 0, 0},  {"sec(0)", 1, 0},
      {"cotan(1)", 0.6420926159343, 1e-12},   {"cosec(1)", 1.1883951057781, 1e-12},
      {"atn(1)*4", 3.141592653589793, 1e-15}, {"arctan(1)", 0.7853981633974, 1e-12},
      {"deg(pi)", 180.000000000055, 1e-14},   {"rad(180)", 3.141592653591, 1e-13},
      // arcsec( and arccosec( share one formula; arccotan( adds a half of pi to atan
      {"arcsec(2)", 0.8570719478501, 1e-12},  {"arccosec(2)", 0.8570719478501, 1e-12},
      {"arcsec(-2)", -0.8570719478501 - 2 * HalfPi, 1e-12},
      {"arccosec(-2)", -0.8570719478501 - 2 * HalfPi, 1e-12},
      {"arcsec(1)", HalfPi, 1e-15}, {"arcsec(0.5)", NAN, 0},
      {"arccotan(0)", HalfPi, 0},  {"arccotan(1)", 3 * HalfPi / 2, 1e-12},
      {"arccotan(-1)", HalfPi / 2, 1e-12},
      // logarithms outside their domain follow IEEE arithmetic, as the square root does
      {"ln(0)", -Infinity, 0},          {"log(0-1)", NAN, 0},          {"log10(0)", -Infinity, 0},
      {"logn(8,1)", Infinity, 0},       {"logn(1,1)", NAN, 0},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.text);
    expectNear(solve(r.text), r.value, r.tolerance);
  }
}

TEST(Functions, Degrees) {
  // The mode changes the arguments of sin, cos, tan and sec and the results of the inverse
  // functions; deg(, rad(, sqr( and cosh( give the same values as in radians. The tolerance for
  // cos(90) is already scaled by hand, since expectNear would apply a bare 1e-3 as an absolute
  // bound and accept almost anything near 0.
  struct { const char* text; double value; double tolerance; } rows[] = {
      {"sin(90)", 1, 1e-15},                   {"cos(90)", -6.0323e-13, 1e-3 * 6.0323e-13},
      {"tan(45)", 1.0000000000006, 1e-14},     {"atn(1)", 45.0000000000139, 1e-14},
      {"arcsin(0.5)", 30.0000000000093, 1e-14}, {"arcsin(1)", 90.0000000000278, 1e-14},
      {"deg(pi)", 180.000000000055, 1e-14},    {"rad(180)", 3.141592653591, 1e-13},
      {"sec(60)", 2, 1e-12},                    {"arcsec(2)", 49.1066053508843, 1e-9},
      {"arccosec(2)", 49.1066053508843, 1e-9},  {"arccotan(1)", 90.9998984794429, 1e-9},
      {"sqr(16)", 4, 0},                        {"cosh(0)", 1, 0},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.text);
    expectNear(solve(r.text, true), r.value, r.tolerance);
  }
}

// The late digits of a tiny sine and of a large argument depend on the
// argument's reduction; the formulas compute in doubles, so a square beyond
// the double range is an infinity even where the processor's registers are
// wider. References are the correctly rounded values.
TEST(Functions, SameDigitsInEveryBuild) {
  struct { const char* text; double value; } rows[] = {
      {"sin(pi)", 3.2310891488651735e-15},       {"cos(pi/2)", 1.6155445744325867e-15},
      {"cosec(pi)", 309493162808962.12},         {"sin(3*pi)", 9.2491782367454578e-15},
      {"sin(1000000000000000)", 0.8582727931702359}, {"cos(1000000000000000)", -0.5131937377869703},
      {"cos(10^22)", 0.523214785395139},          {"cos(6381956970095103*2^797)", -4.687165924254628e-19},
      {"arcsinh(10^200)", Infinity},                  {"arccosh(10^200)", Infinity},
      {"arccosech(10^200)", Infinity},                {"arcsec(10^200)", 0},
      {"arcsinh(0-745)", -7.306531849307513},     // the cancellation of the doubles, not less
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.text);
    double v = solve(r.text);
    if (std::isinf(r.value)) EXPECT_EQ(v, r.value);
    else EXPECT_NEAR(v, r.value, std::fabs(r.value) * 1e-15);
  }
}

TEST(Functions, Errors) {
  // Empty arguments are reported before an unknown name: foo() gives 1104, foo(1) gives 1101.
  // Numbers have no exponent form, so 3e9 is read as 3 followed by the name e9. mod( works on
  // 32-bit whole numbers: 3000000000 does not fit, 0.4 rounds to a zero divisor, and -2147483648
  // with -1 overflows because the quotient would be 2147483648.
  struct { const char* text; int number; const char* description; } rows[] = {
      {"foo(1)", 1101, "Undefined Function: foo()"},
      {"foo()", 1104, "Invalid arguments to function: foo()"},
      {"abs(,)", 1104, "Invalid arguments to function: abs()"},
      {"abs()", 1104, "Invalid arguments to function: abs()"},
      {"e(2)", 1101, "Undefined Function: e()"},
      {"x(3)", 1101, "Undefined Function: x()"},
      {"Sin(y)", 1102, "Undefined Variable: y"},
      {"sin(1.2.3)", 1103, "Invalid Equation"},
      {"sin(*)", 1103, "Invalid Equation"},
      {"mod(7,0)", 11, "Division by zero"},
      {"mod(7,0.4)", 11, "Division by zero"},
      {"mod(3e9,2)", 1102, "Undefined Variable: e9"},
      {"mod(3000000000,2)", 6, "Overflow"},
      {"mod(0-2147483648,0-1)", 6, "Overflow"},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.text);
    clsEquation eq;
    // With x defined, "x(3)" can fail only for being used as a function, not for an unknown
    // variable.
    eq.Var(u"x", 1);
    eq.Equation(T(r.text));
    // Only Solution is wrapped: assigning a faulty text must not raise, as the errors belong to
    // the solve.
    Error e = errorOf([&] { eq.Solution(); });
    EXPECT_EQ(e.number(), r.number);
    EXPECT_EQ(toUtf8(e.description()), r.description);
    EXPECT_EQ(e.source(), u"clsEquation");
  }
}

TEST(Functions, RandomRows) {
  // The bounds are half-open, so rand(6) yields whole numbers from 0 to 5; repeating the draws
  // makes a stray upper bound more likely to show.
  for (int i = 0; i < 200; ++i) {
    double r = solve("random(10,20)");
    EXPECT_GE(r, 10);
    EXPECT_LT(r, 20);
    double k = solve("rand(6)");
    EXPECT_EQ(k, std::floor(k));
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 6);
  }
  // a negative argument restarts the sequence: the same argument, the same value
  EXPECT_EQ(solve("rnd(0-7)"), solve("rnd(0-7)"));
  // Each solve call builds a new clsEquation, so the last value drawn must live outside the
  // object. No other draw may come between this line and the next, or rnd(0) would repeat that one
  // instead.
  double next = solve("rnd(1)");
  EXPECT_EQ(solve("rnd(0)"), next);  // zero repeats the last value
}
