/*
 * Solves short texts and pins the exact value or error that comes back. The run helper builds a
 * new object, sets the variables and then the text, and returns an outcome to compare. Later tests
 * cover the number range, fixed names, name case and random draws; the last one checks the
 * neighbour search on hand-built slots without solving anything.
 */
#include <cmath>
#include <limits>

#include "equation_internals.h"

using namespace vesk;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Error number 0 means success; after a failure the value keeps its initial 0.
struct Outcome {
  double value = 0;
  Error error{0, u""};
};

Outcome run(const char* text, std::initializer_list<std::pair<const char16_t*, double>> vars = {}) {
  clsEquation eq;
  for (auto& [name, value] : vars) eq.Var(name, value);
  eq.Equation(T(text));
  Outcome o;
  o.error = errorOf([&] { o.value = eq.Solution(); });
  return o;
}

}  // namespace

// Powers group from the left, (2^3)^2 = 64, and bind tighter than the minus sign, -(2^2) = -4. A
// product comes before %, so 7%4*2 is 7%8 = 7. Integer division first rounds its operands, halves
// to even: 7.5 becomes 8 and gives 4, 6.5 becomes 6 and gives 3. When several values are left
// over, the first is the result, so (2)(3) gives 2.
TEST(Reduction, Results) {
  struct Row {
    const char* text;
    double value;
    double x = NAN;  // a variable x when given
  } rows[] = {
      {"2+3*4", 14},   {"2-3-4", -5},   {"2^3^2", 64},    {"-2^2", -4},      {"2*-3", -6},
      {"2^(-3)", 0.125}, {"2--3", 5},   {"7%4*2", 7},     {"7\\2", 3},       {"-7\\2", -3},
      {"7.5\\2", 4},   {"6.5\\2", 3},   {"10/4\\2", 1},   {"-7%3", -1},      {"7/0", Infinity},
      {"-7/0", -Infinity}, {"2(3)", 6},     {"(2)(3)", 2},    {"(1)+(2)", 3},    {"()", 0},
      {"(1,2)+3", 1},  {"+2", 2},       {"2x", 6, 3},     {"-x^2", -9, 3},   {"PI", 3.14159265358979},
      {"pi", 3.14159265358979},         {"e", 2.718281828},                  {"3.14", 3.14},
      {".5+5.", 5.5},  {"2 147 483 647\\1", 2147483647}, {"((((1))))", 1}, {"2*(x+1)", 8, 3},
      {"x/(x-3)", Infinity, 3},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.text);
    Outcome o = std::isnan(r.x) ? run(r.text) : run(r.text, {{u"x", r.x}});
    EXPECT_EQ(o.error.number(), 0) << toUtf8(o.error.description());
    EXPECT_EQ(o.value, r.value);
  }
  // NaN compares unequal even to itself, so this case cannot sit in the table.
  EXPECT_TRUE(std::isnan(run("0/0").value));
}

// Operands of integer division must fit 32 bits, and so must the quotient: -2147483648 by -1 would
// give 2147483648, one above the largest. There is no exponent notation, so 2e5 looks for a
// variable e5.
TEST(Reduction, Errors) {
  struct Row {
    const char* text;
    int number;
    const char* description;  // nullptr: the run-time's own text for the number
  } rows[] = {
      {"2^-3", 1103, "Invalid Equation"},  // "^" meets the unreduced "~"
      {"--2", 1103, "Invalid Equation"},
      {"2*", 1103, "Invalid Equation"},
      {"-", 1103, "Invalid Equation"},
      {"*2", 1103, "Invalid Equation"},
      {"", 1103, "Invalid Equation"},
      {" = ", 1103, "Invalid Equation"},  // only skipped characters
      {",", 1103, "Invalid Equation"},
      {"1.2.3", 1103, "Invalid Equation"},
      {".", 1103, "Invalid Equation"},
      {"1.2.3+1", 1103, "Invalid Equation"},
      {"(1+)", 1103, "Invalid Equation"},
      {")1+2(", 1103, "Invalid Equation"},
      {"7%0", 11, nullptr},
      {"7\\0.4", 11, nullptr},  // the divisor rounds to 0
      {"2147483648\\1", 6, nullptr},
      {"1\\2147483648", 6, nullptr},
      {"(0-2147483648)\\(0-1)", 6, nullptr},
      {"(0-2147483648)%(0-1)", 6, nullptr},
      {"(-8)^(1/3)", 5, nullptr},
      {"x", 1102, "Undefined Variable: x"},
      {"2e5", 1102, "Undefined Variable: e5"},
      {"Rate*2", 1102, "Undefined Variable: rate"},
      {"(1", 1100, "Unbalanced parenthesis"},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.text);
    Outcome o = run(r.text);
    EXPECT_EQ(o.error.number(), r.number);
    EXPECT_EQ(o.error.description(), r.description ? T(r.description) : standardDescription(r.number));
    EXPECT_EQ(o.error.source(), u"clsEquation");
  }
}

// 1e400 is above the largest double, about 1.8e308, and raises error 6, while 1e-401 is too small
// for one and becomes 0 without an error.
TEST(Reduction, NumberTextsBeyondTheDoubleRangeOverflow) {
  std::string huge = "1" + std::string(400, '0');
  EXPECT_EQ(run(huge.c_str()).error.number(), 6);
  std::string tiny = "0." + std::string(400, '0') + "1";
  Outcome o = run(tiny.c_str());
  EXPECT_EQ(o.error.number(), 0);
  EXPECT_EQ(o.value, 0);
}

TEST(Reduction, FixedNamesComeBeforeVariables) {
  for (const char16_t* name : {u"e", u"pi", u"rnd"}) {
    clsEquation eq;
    eq.Var(name, 5);
    eq.Equation(name);
    // None of the three can give 5: e and pi are fixed numbers and rnd stays below 1.
    EXPECT_NE(eq.Solution(), 5);
  }
  EXPECT_EQ(run("e", {{u"e", 5}}).value, 2.718281828);
}

TEST(Reduction, VariablesIgnoreCase) {
  EXPECT_EQ(run("x*3", {{u"X", 2}}).value, 6);
  EXPECT_EQ(run("Speed*Time", {{u"speed", 3}, {u"TIME", 4}}).value, 12);
  EXPECT_EQ(run("x_1 + x.2", {{u"x_1", 1}, {u"x.2", 2}}).value, 3);
}

TEST(Reduction, RandomNameDrawsTheNextValue) {
  clsEquation eq;
  eq.Equation(u"rnd");
  double a = eq.Solution();
  // Solve draws again although the value is fresh, and the Solution after it returns that stored
  // draw.
  eq.Solve();
  double b = eq.Solution();
  EXPECT_NE(a, b);
  for (double v : {a, b}) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 1);
    EXPECT_EQ(v, static_cast<double>(static_cast<float>(v)));  // single precision, widened
  }
}

TEST(Reduction, OperandSearchesSkipOnlyNullSlots) {
  using equation::Slot;
  Slot null{}, text{Slot::Holds::Text, 1, 0}, number{Slot::Holds::Number, 0, 0};
  equation::WorkArray allNull(5, null);
  EXPECT_EQ(EquationInspector::next(0, allNull), 0);
  EXPECT_EQ(EquationInspector::prev(4, allNull), 0);

  // slots:                  0     1     2     3       4     5
  equation::WorkArray w = {null, text, null, number, null, text};
  // Tokens start at slot 1, so a result of 0 means no neighbour was found. From position 3 the
  // search passes the empty slot 4 to reach 5, and slot 2 to reach 1.
  struct { int position, next, prev; } rows[] = {
      {0, 1, 0}, {1, 3, 0}, {2, 3, 1}, {3, 5, 1}, {4, 5, 3}, {5, 0, 3}};
  for (auto& r : rows) {
    EXPECT_EQ(EquationInspector::next(r.position, w), r.next) << r.position;
    EXPECT_EQ(EquationInspector::prev(r.position, w), r.prev) << r.position;
  }
}
