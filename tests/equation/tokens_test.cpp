/*
 * Checks how an equation's text is split into tokens, priorities and an evaluation order, and when
 * that work is repeated. The table runs each text by two routes: scan() calls the scanner
 * directly, while Parsed solves through clsEquation and reads the lists the object kept, so both
 * must agree. The remaining tests cover the top priority, unbalanced brackets, reuse of the tokens
 * between solves, and the 16-bit limits.
 */
#include <cmath>

#include "equation/scanner.h"
#include "equation_internals.h"

using namespace vesk;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

namespace {

struct Scanned {
  Strings tokens;
  Ints priorities;
  int level;
  int maxPriority;
};

Scanned scan(const char* text) {
  std::vector<equation::Token> tokens;
  std::vector<int16_t> priorities;
  auto r = equation::scanEquation(T(text), tokens, priorities);
  Scanned s{{}, {}, r.level, r.maxPriority};
  // A null token is written out as "<null>" to keep it distinct from an empty string: "4,5" gives
  // 4, <null>, 5.
  for (auto& t : tokens) s.tokens.push_back(t.isNull() ? "<null>" : toUtf8(t.text));
  for (int16_t p : priorities) s.priorities.push_back(p);
  return s;
}

// Parses through the object, as a solve does, and keeps whatever it raised.
struct Parsed {
  clsEquation eq;
  Error error{0, u""};
  explicit Parsed(const char* text, double x = 2) {
    // The variable and the text must be in place before Solve. errorOf hands back what Solve
    // raised, so a failing text still leaves an object to inspect.
    eq.Var(u"x", x);
    eq.Equation(T(text));
    error = errorOf([&] { eq.Solve(); });
  }
  EquationInspector look() const { return {eq}; }
};

}  // namespace

TEST(Tokeniser, TellingExamples) {
  struct Row {
    const char* text;
    Strings tokens;
    // Each open bracket level adds 7 to the operators and names inside it: the ~ in "5-(-2)" has 4
    // + 7 = 11. Numbers stay at 0 at any depth.
    Ints priorities;
    // 1-based token positions in the order they are worked out: highest priority first, equal ones
    // from left to right, those at or below 0 left out. "2+3*x" has 6 at x, 3 at * and 1 at +,
    // hence 5, 4, 2.
    Ints order;
    double value;  // NaN: no value to check
  } rows[] = {
      {"2+3*x", {"2", "+", "3", "*", "x"}, {0, 1, 0, 3, 6}, {5, 4, 2}, 8},
      {"2x", {"2", "*", "x"}, {0, 3, 6}, {3, 2}, 4},
      {"x2", {"x2"}, {6}, {1}, NAN},
      {"x = 5", {"x5"}, {6}, {1}, NAN},
      {"2.5e3", {"2.5", "*", "e3"}, {0, 3, 6}, {3, 2}, NAN},
      {"sin(x)", {"sin(", "x", ")"}, {7, 13, 7}, {2, 1, 3}, std::sin(2.0)},
      {"2(3)", {"2", "*", "(", "3", ")"}, {0, 3, 7, 0, 7}, {3, 5, 2}, 6},
      {"(2)(3)", {"(", "2", ")", "(", "3", ")"}, {7, 0, 7, 7, 0, 7}, {1, 3, 4, 6}, 2},
      {"-2^2", {"~", "2", "^", "2"}, {4, 0, 5, 0}, {3, 1}, -4},
      {"2*-3", {"2", "*", "~", "3"}, {0, 3, 4, 0}, {3, 2}, -6},
      {"5-(-2)", {"5", "-", "(", "~", "2", ")"}, {0, 1, 7, 11, 0, 7}, {4, 3, 6, 2}, 7},
      {"7%4*2", {"7", "%", "4", "*", "2"}, {0, 2, 0, 3, 0}, {4, 2}, 7},
      {"2^3^2", {"2", "^", "3", "^", "2"}, {0, 5, 0, 5, 0}, {2, 4}, 64},
      {"(1)+(2)", {"(", "1", ")", "+", "(", "2", ")"}, {7, 0, 7, 1, 7, 0, 7}, {1, 3, 5, 7, 4}, 3},
      {"2*+3", {"2", "*", "3"}, {0, 3, 0}, {2}, 6},
      {"min(1,2)", {"min(", "1", "<null>", "2", ")"}, {7, 0, 0, 0, 7}, {1, 5}, 1},
      {"((1+2)*3)", {"(", "(", "1", "+", "2", ")", "*", "3", ")"}, {7, 14, 0, 15, 0, 14, 10, 0, 7},
       {4, 2, 6, 7, 1, 9}, 9},
      {"(1+2)*(3+4)", {"(", "1", "+", "2", ")", "*", "(", "3", "+", "4", ")"},
       {7, 0, 8, 0, 7, 3, 7, 0, 8, 0, 7}, {3, 9, 1, 5, 7, 11, 6}, 21},
      {")(", {")", "("}, {0, 0}, {}, NAN},
      // further cases of the same rules
      {"+3", {"3"}, {0}, {}, 3},
      {"~3", {"3"}, {0}, {}, 3},
      {"5 x", {"5", "*", "x"}, {0, 3, 6}, {3, 2}, 10},
      {"x 5", {"x5"}, {6}, {1}, NAN},
      {"x.5_a", {"x.5_a"}, {6}, {1}, NAN},
      {"x(3)", {"x(", "3", ")"}, {7, 0, 7}, {1, 3}, NAN},
      {"4,5", {"4", "<null>", "5"}, {0, 0, 0}, {}, 4},
      {"1.2.3", {"1.2.3"}, {0}, {}, NAN},
      {")1+2(", {")", "1", "+", "2", "*", "("}, {0, 0, -6, 0, -4, 0}, {}, NAN},
      {"", {}, {}, {}, NAN},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.text);
    Scanned s = scan(r.text);
    EXPECT_EQ(s.tokens, r.tokens);
    EXPECT_EQ(s.priorities, r.priorities);
    // Only the final level counts, so ")(" passes although it dips below 0 on the way.
    EXPECT_EQ(s.level, 0);

    Parsed p(r.text);
    EXPECT_TRUE(p.look().parsed());
    EXPECT_EQ(p.look().tokens(), r.tokens);
    EXPECT_EQ(p.look().order(), r.order);
    // A NaN row checks the lists alone; an error raised by its solve is not looked at.
    if (!std::isnan(r.value)) {
      EXPECT_EQ(p.error.number(), 0) << toUtf8(p.error.description());
      EXPECT_DOUBLE_EQ(p.eq.Solution(), r.value);
    }
  }
}

TEST(Tokeniser, MaxPriorityFollowsTheDeepestBracket) {
  // The maximum is 7 * (deepest level + 1): "((1+2)*3)" reaches level 2 and gives 21, while "))(("
  // never rises above 0 and gives 7.
  struct { const char* text; int maxPriority; } rows[] = {
      {"1+2", 7}, {"(1)", 14}, {"((1+2)*3)", 21}, {"(1)((2))", 21}, {"))((", 7}};
  for (auto& r : rows) EXPECT_EQ(scan(r.text).maxPriority, r.maxPriority) << r.text;
}

TEST(Tokeniser, UnbalancedBracketsFailAndKeepTheNewTokens) {
  for (const char* text : {"(1", "1)", "sin(x", "((1)"}) {
    SCOPED_TRACE(text);
    Parsed p(text);
    EXPECT_EQ(p.error.number(), 1100);
    EXPECT_EQ(p.error.description(), u"Unbalanced parenthesis");
    EXPECT_EQ(p.error.source(), u"clsEquation");
    EXPECT_FALSE(p.look().parsed());
    EXPECT_FALSE(p.look().tokens().empty());
    // every later solve parses again and fails again
    EXPECT_EQ(errorOf([&] { p.eq.Solve(); }).number(), 1100);
  }

  // After a good text, a bad one replaces the tokens but not the order.
  clsEquation eq;
  eq.Equation(u"1+2");
  EXPECT_EQ(eq.Solution(), 3);
  eq.Equation(u"(7");
  EXPECT_EQ(errorOf([&] { eq.Solve(); }).number(), 1100);
  EquationInspector look{eq};
  EXPECT_EQ(look.tokens(), (Strings{"(", "7"}));
  // The 2 still means the + of "1+2", although position 2 of the new tokens is the 7.
  EXPECT_EQ(look.order(), (Ints{2}));
  EXPECT_FALSE(look.parsed());
}

TEST(Tokeniser, TokensAreReusedUntilTheTextChanges) {
  clsEquation eq;
  eq.Var(u"x", 1);
  eq.Equation(u"x*10");
  EXPECT_EQ(eq.Solution(), 10);
  // Made once, the inspector follows the object's later changes, so the checks below see its
  // current state.
  EquationInspector look{eq};
  for (double x : {2.0, -3.5, 1e6}) {
    eq.Var(u"x", x);
    eq.Degrees(!eq.Degrees());
    EXPECT_TRUE(look.parsed());  // neither a variable nor the angle mode re-tokenises
    EXPECT_EQ(eq.Solution(), x * 10);
  }
  // Setting the text drops the parsed state even when the text is the same.
  eq.Equation(u"x*10");
  EXPECT_FALSE(look.parsed());
}

// Positions, levels and priorities are 16-bit; texts beyond them are refused
// as an overflow, without touching memory outside the text and the lists.
TEST(Tokeniser, TextsBeyondTheSixteenBitLimitsAreRefused) {
  auto code = [](const std::u16string& text) {
    clsEquation eq;
    eq.Equation(text);
    Error e = errorOf([&] { eq.Solve(); });
    if (e.number() == 6) {
      EXPECT_FALSE(EquationInspector{eq}.parsed());
    }
    return e.number();
  };
  EXPECT_EQ(code(std::u16string(32765, u' ') + u"1"), 0);  // the longest text that fits
  EXPECT_EQ(code(std::u16string(32766, u' ') + u"1"), 6);
  std::u16string products;                                // 4 tokens for every 3 characters
  // 8200 rounds make 24600 characters, within the text limit, but 32800 tokens, above 32767.
  for (int i = 0; i < 8200; ++i) products += u"2x+";
  EXPECT_EQ(code(products), 6);

  auto nested = [](int depth) { return std::u16string(depth, u'(') + u"1" + std::u16string(depth, u')'); };
  EXPECT_EQ(code(nested(4680)), 0);   // Level + 7 reaches 32767 exactly
  // 4681 * 7 + 7 = 32774, past the 16-bit maximum.
  EXPECT_EQ(code(nested(4681)), 6);
  // closing far below level 0 is bounded as well
  EXPECT_EQ(code(std::u16string(4681, u')') + std::u16string(4681, u'(')), 1103);
  // 4682 * -7 = -32774 lies below the 16-bit minimum of -32768; 4681 * -7 = -32767 still fits, so
  // the text above gets a different error.
  EXPECT_EQ(code(std::u16string(4682, u')') + std::u16string(4682, u'(')), 6);
}
