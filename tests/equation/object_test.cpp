/*
 * Drives an equation object through its public calls and checks its state beside its answers, read
 * through an inspector. Setting the text drops the parse and marks the value stale; changing
 * variables or the angle mode marks the value alone. Solution evaluates when the value is stale,
 * while Solve evaluates even when it is fresh.
 */
#include "equation_internals.h"

using namespace vesk;

TEST(EquationObject, FreshObject) {
  clsEquation eq;
  EquationInspector look{eq};
  EXPECT_FALSE(look.stale());
  EXPECT_TRUE(look.parsed());
  EXPECT_FALSE(look.hasTokens());
  EXPECT_FALSE(look.hasOrder());
  EXPECT_EQ(eq.Solution(), 0);  // nothing is evaluated
  EXPECT_EQ(eq.Equation(), u"");
  EXPECT_FALSE(eq.Degrees());
  EXPECT_EQ(eq.Var(u"anything"), 0);

  Error e = errorOf([&] { eq.Solve(); });  // no token list: nothing is parsed
  EXPECT_EQ(e.number(), 1103);
  EXPECT_EQ(e.description(), u"Invalid Equation");
  EXPECT_EQ(e.source(), u"clsEquation");
  EXPECT_FALSE(look.hasTokens());
  EXPECT_EQ(eq.Solution(), 0);  // a direct solve that failed leaves the value fresh
}

TEST(EquationObject, TextIsKeptInLowerCase) {
  clsEquation eq;
  eq.Equation(u"A+B");
  EXPECT_EQ(eq.Equation(), u"a+b");
  eq.Equation(u"\u03A9+\u0427+\u0152+\u0130+\u0131");  // every script's simple lower-casing
  EXPECT_EQ(eq.Equation(), u"\u03C9+\u0447+\u0153+i+\u0131");
}

// What each member does to the two flags, from a solved, parsed object.
TEST(EquationObject, StalenessTable) {
  struct Row {
    const char* event;
    void (*act)(clsEquation&);
    bool stale, parsed;
    bool keepsValue;  // the next Solution returns the value drawn before
  } rows[] = {
      {"equation set, same text", [](clsEquation& e) { e.Equation(u"RND"); }, true, false, false},
      {"degrees to the other value", [](clsEquation& e) { e.Degrees(true); }, true, true, false},
      {"degrees to the current value", [](clsEquation& e) { e.Degrees(false); }, false, true, true},
      {"var clear", [](clsEquation& e) { e.VarClear(); }, true, true, false},
      {"var remove of a defined name", [](clsEquation& e) { e.VarRemove(u"Y"); }, true, true, false},
      {"var remove of an undefined name", [](clsEquation& e) { e.VarRemove(u"nope"); }, true, true, false},
      {"var set", [](clsEquation& e) { e.Var(u"y", 1); }, true, true, false},
      {"var get", [](clsEquation& e) { e.Var(u"y"); }, false, true, true},
      {"solution", [](clsEquation& e) { e.Solution(); }, false, true, true},
      {"solve", [](clsEquation& e) { e.Solve(); }, false, true, false},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.event);
    clsEquation eq;
    eq.Var(u"y", 2);
    // An evaluation of rnd draws another number, so an unchanged result shows that nothing was
    // evaluated. The text does not use y, yet setting or removing it still makes the value stale.
    eq.Equation(u"rnd");
    double first = eq.Solution();
    EquationInspector look{eq};
    ASSERT_FALSE(look.stale());
    r.act(eq);
    EXPECT_EQ(look.stale(), r.stale);
    EXPECT_EQ(look.parsed(), r.parsed);
    // After the "solve" row the flag is fresh but the value differs, because Solve drew again and
    // stored the new number.
    if (r.keepsValue)
      EXPECT_EQ(eq.Solution(), first);
    else
      EXPECT_NE(eq.Solution(), first);
  }
}

TEST(EquationObject, VariablesAreOnePerNameWithoutRegardToCase) {
  clsEquation eq;
  eq.Var(u"X", 2);
  eq.Equation(u"x*3");
  EXPECT_EQ(eq.Solution(), 6);
  eq.Var(u"x", 5);
  EXPECT_EQ(eq.Var(u"X"), 5);
  EXPECT_EQ(EquationInspector{eq}.variableCount(), 1u);
  EXPECT_EQ(eq.Solution(), 15);
  eq.VarRemove(u"X");
  // Reading a missing name gives 0 without defining it, so the evaluation that follows still fails
  // with 1102.
  EXPECT_EQ(eq.Var(u"x"), 0);
  EXPECT_EQ(errorOf([&] { eq.Solution(); }).number(), 1102);
  eq.Var(u"x", 1);
  eq.VarClear();
  EXPECT_EQ(eq.Var(u"x"), 0);
}

TEST(EquationObject, FailedSolveKeepsTheLastGoodValue) {
  clsEquation eq;
  eq.Var(u"x", 4);
  eq.Equation(u"10/x");
  EXPECT_EQ(eq.Solution(), 2.5);
  eq.VarRemove(u"x");
  EquationInspector look{eq};
  // A failure leaves the object stale, so the second Solution tries again and throws instead of
  // returning the stored 2.5.
  for (int i = 0; i < 2; ++i) {  // the same error on every call while the cause stays
    Error e = errorOf([&] { eq.Solution(); });
    EXPECT_EQ(e.number(), 1102);
    EXPECT_EQ(e.description(), u"Undefined Variable: x");
    EXPECT_EQ(e.source(), u"clsEquation");
    EXPECT_TRUE(look.stale());
    EXPECT_TRUE(look.parsed());
    EXPECT_EQ(look.storedValue(), 2.5);
  }
  // The tokens are still parsed, so defining x is enough to recover: 10/5 gives 2.
  eq.Var(u"x", 5);
  EXPECT_EQ(eq.Solution(), 2);
}

TEST(EquationObject, LookupCreatesTheVariableTable) {
  clsEquation eq;
  eq.Equation(u"y");
  EXPECT_EQ(errorOf([&] { eq.Solve(); }).number(), 1102);
  // No variable was ever set here; the failed lookup of y made the table.
  EXPECT_TRUE(EquationInspector{eq}.hasVariables());
}
