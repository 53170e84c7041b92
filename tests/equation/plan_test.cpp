#include "equation_internals.h"
#include "tests/equation/twins.h"

using namespace vesk;

// Every kind of step and every failure the shape decides, each solved by the
// plan and by the direct reduction through changes of the variables, the
// angle mode and the table.
TEST(Plan, AgreesWithTheReduction) {
  const char* texts[] = {
      "2+3*4", "2^3^2", "-2^2", "2*-3", "2^-3", "--2", "2--3", "7%4*2", "-7\\2", "7.5\\2", "10/4\\2",
      "7%0", "2147483648\\1", "x\\y", "x%y", "7/0", "0/0", "2(3)", "(2)(3)", "(1)+(2)", "()", "(1,2)+3",
      "2*", "-", "+2", "", ",", "x", "2x", "-x^2", "2e5", "pi*e", "e", "rnd", "rnd*rnd+rnd(x)",
      "(-8)^(1/3)", "x^y", "1.2.3", ".", "1.2.3+x", "x+1.2.3", "9999999999999999999999999999999999999999"
      "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
      "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
      "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
      "min(1,2)", "max(x,y)", "min(x,2,y)", "foo(1)", "foo()", "sin()", "sin(x)+cos(y)*tan(x)",
      "arccotan(x)+arcsin(y)", "random(x,y)", "rand(x)", "mod(x,y)", "mod(big,0)", "sgn(x-y)", "((((x))))",
      "x y", "2x(y)", "x(3)", ")(", "(((", "((1)", "1)", "x+undefined*y", "undefined+1.2.3", "1.2.3+undefined",
      "2*x^2 + 3*x*y - sin(x)/(1+y*y)", "abs(-x)*fix(y)+int(y)-sqr(x)", "logn(x,2)+exp(y)", "x,y,big",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EquationTwins t;
    t.var(u"x", 3);
    t.var(u"Y", -0.5);
    t.equation(T(text));
    EXPECT_EQ(t.solve(true), "");
    t.degrees(true);
    EXPECT_EQ(t.solve(true), "");
    t.remove(u"x");
    EXPECT_EQ(t.solve(true), "");
    t.var(u"x", 1e300);
    EXPECT_EQ(t.solve(true), "");
    t.var(u"big", 3e9);
    EXPECT_EQ(t.solve(false), "");
    t.clear();
    EXPECT_EQ(t.solve(true), "");
    t.var(u"y", 2);
    t.var(u"x", 0.25);
    t.degrees(false);
    EXPECT_EQ(t.solve(false), "");
    t.equation(T(text));
    EXPECT_EQ(t.solve(true), "");
  }
}

// The plan reads variables where the table keeps them; whatever moves or
// replaces entries must not leave it reading the old places.
TEST(Plan, ReadsTheTableAsItIsNow) {
  clsEquation eq;
  eq.Equation(u"x*10+y");
  eq.Var(u"x", 1);
  eq.Var(u"y", 2);
  EXPECT_EQ(eq.Solution(), 12);
  for (int i = 0; i < 200; ++i) eq.Var(u"v" + decimal(i), i);  // the table grows and rehashes
  eq.Var(u"x", 3);
  EXPECT_EQ(eq.Solution(), 32);
  eq.VarClear();
  eq.Var(u"y", 4);
  EXPECT_EQ(errorOf([&] { eq.Solution(); }).description(), u"Undefined Variable: x");
  eq.Var(u"X", 5);
  EXPECT_EQ(eq.Solution(), 54);
  eq.VarRemove(u"y");
  eq.Var(u"y", 6);
  EXPECT_EQ(eq.Solution(), 56);
}

TEST(Plan, CopiesUseTheirOwnVariables) {
  auto original = std::make_unique<clsEquation>();
  original->Equation(u"x*3");
  original->Var(u"x", 2);
  EXPECT_EQ(original->Solution(), 6);
  clsEquation copy(*original);
  original->Var(u"x", 7);
  original.reset();
  copy.Var(u"x", 4);
  EXPECT_EQ(copy.Solution(), 12);
  clsEquation assigned;
  assigned = copy;
  copy.Var(u"x", 5);
  assigned.Var(u"x", 1);
  EXPECT_EQ(assigned.Solution(), 3);
  EXPECT_EQ(copy.Solution(), 15);
}
