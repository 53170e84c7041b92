/*
 * Fixes the evaluator's arithmetic by tables of texts, each with the value and code that a fresh
 * Evaluator must give. The tests move from valid expressions through infinities and NaN to refused
 * powers, syntax problems, long numbers and the size limits. A failing text still has a defined
 * value, often what was computed before the problem, so both columns matter in the error rows.
 */
#include <cmath>
#include <limits>
#include <string>

#include "evaluation_cases.h"

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Grammar, PrecedenceAndAssociativity) {
  // A leading sign is applied after the power, so -2^2 is -4. An operator with nothing before it
  // starts from 0, so *3 and /3 give 0 without a code.
  const EvaluationCase cases[] = {
      {"1+2*3", 7, 0},        {"3-4+5", 4, 0},      {"10-2-3", 5, 0},        {"8/2/2", 2, 0},
      {"2*3/4", 1.5, 0},      {"2^3*4", 32, 0},     {"2*3^2", 18, 0},        {"-2^2", -4, 0},
      {"(-2)^2", 4, 0},       {"-3^2*2", -18, 0},   {"2^(-1)", 0.5, 0},      {"-(2+3)", -5, 0},
      {"3*(-2)", -6, 0},      {"((1+2)*3)^2", 81, 0}, {"1.", 1, 0},          {"007", 7, 0},
      {"+3", 3, 0},           {"*3", 0, 0},         {"/3", 0, 0},            {"1,5+1.5", 3, 0},
      {"2^0,5*2^0,5", std::pow(2, 0.5) * std::pow(2, 0.5), 0},
  };
  for (const auto& c : cases) ExpectEvaluation(c);
}

TEST(Grammar, IeeeValuesCarryNoCode) {
  // Code 0 also requires Assigned to be true, so infinities and NaN count as results. An exponent
  // of 0 gives 1 even for a NaN base, as in C's pow.
  const EvaluationCase cases[] = {
      {"1/0", Inf, 0},          {"-1/0", -Inf, 0},        {"0/0", NaN, 0},
      {"10^308*10/10", Inf, 0},  // overflow stays infinite: no wider intermediate
      {"2^1024", Inf, 0},       {"0^(-1)", Inf, 0},       {"(-8)^3", -512, 0},
      {"(1/0)^0", 1, 0},        {"(0/0)^0", 1, 0},        {"1^(0/0)", 1, 0},
      {"(0/0)^2", NaN, 0},      {"2^(1/0)", Inf, 0},      {"2^(-1/0)", 0, 0},
      {"(-1/0)^2", Inf, 0},     {"(-1/0)^3", -Inf, 0},    {"(-2)^(1/0)", Inf, 0},
  };
  for (const auto& c : cases) ExpectEvaluation(c);
}

TEST(Grammar, RefusedPowersAreRunTimeFailures) {
  // A negative base needs a whole exponent: (-8)^3 is fine, but (-8)^(1/3) gives 0 with code 16,
  // not the real root -2.
  const EvaluationCase cases[] = {
      {"(-8)^(1/3)", 0, 16},
      {"1+(-8)^0.5", 1, 16},       // the sum keeps what it added before
      {"2*(-8)^0.5+1", 0, 16},     // the factor is 0, the later term is skipped
      {"-(-1)^0.5", 0, 16},        // the sign is not applied to the failed power
  };
  for (const auto& c : cases) ExpectEvaluation(c);
}

TEST(Grammar, SyntaxProblemsAndTheValueSoFar) {
  // What survives depends on the problem: "1+2+(3" keeps the sum 3 with code 4, but the surplus
  // bracket in "1+2)" gives 0 with code 8. Multiplication is not implied, so "2(3+4)" fails, and
  // powers do not chain: "2^3^2" stops at 8.
  const EvaluationCase cases[] = {
      {"", 0, 2},           {"2+", 2, 2},         {"1--1", 1, 2},        {"--3", 0, 2},
      {"3*-2", 0, 2},       {"2^-1", 1, 2},       {"2^", 1, 2},          {"2^3^2", 8, 2},
      {"3(2)", 0, 2},       {"2(3+4)", 0, 2},     {"2^1.2.3", std::pow(2, 1.2), 2},
      {"2^(3", 1, 2},       {"()", 0, 2},         {"8*2^1^1/5", 0, 2},   {"8*2^1^1+5", 16, 2},
      {"2E5", 0, 4},        {"(2)3", 0, 4},       {".5", 0, 4},          {"1.2.3", 0, 4},
      {"1,000.5", 0, 4},    {"x", 0, 4},          {"1+2+(3", 3, 4},      {"2*(3", 0, 4},
      {"1\t2", 0, 4},       // a tab is not a blank
      {"1+2)", 0, 8},       {"(1+2))*3", 0, 8},   {"2^3^2)", 0, 8},      {")(", 0, 8},
  };
  for (const auto& c : cases) ExpectEvaluation(c);
}

TEST(Grammar, DigitTexts) {
  const std::string huge = "1" + std::string(400, '0');
  const std::string tiny = "0." + std::string(400, '0') + "1";
  const std::string many = std::string(30000, '0') + "12.5";
  // The rows hold bare pointers from c_str(), so the strings above must outlive the table.
  const EvaluationCase cases[] = {
      {"0.1", 0.1, 0},
      {"9007199254740993", 9007199254740992.0, 0},  // correctly rounded, halves to even
      {"123456789012345678901234567890", 123456789012345678901234567890.0, 0},
      {huge.c_str(), Inf, 0},     // beyond the double range
      {tiny.c_str(), 0, 0},       // below it
      {many.c_str(), 12.5, 0},
  };
  for (const auto& c : cases) ExpectEvaluation(c);
}

TEST(Grammar, LengthAndNestingBounds) {
  using vesk::Evaluator;
  auto nested = [](int depth, const std::string& open, const std::string& inner) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    // One closing bracket per level, so open must contain exactly one opening bracket.
    s += std::string(depth, ')');
    return s;
  };
  std::string longest;  // "1+1+...+1", exactly the longest text the evaluator takes
  while (longest.size() + 2 <= Evaluator::MaxTextLength) longest += "1+";
  longest += "1";
  // The loop adds pairs, so only an odd bound can be met exactly. The expected sum 16384 comes
  // from 16383 pairs and the last 1, which is 32767 characters.
  ASSERT_EQ(longest.size(), Evaluator::MaxTextLength);
  // Still a well-formed sum, now ending in 10, so only its length can cause code 16.
  const std::string tooLong = longest + "0";
  // 40001 characters shrink to 20001 without the blanks, and the bound applies to what remains.
  std::string spaced;  // longer than the bound, but not once its blanks are gone
  for (int i = 0; i < 10000; ++i) spaced += "1 + ";
  spaced += "1";

  const std::string deepest = nested(Evaluator::MaxNesting, "(", "2");
  const std::string tooDeep = nested(Evaluator::MaxNesting + 1, "(", "2");
  // The inner -2 becomes 2 only if the calls are really made, and each call counts as one level
  // like a plain bracket.
  const std::string deepestCalls = nested(Evaluator::MaxNesting, "ABS(", "-2");
  const std::string tooDeepCalls = nested(Evaluator::MaxNesting + 1, "ABS(", "-2");
  // Its 32005 characters fit the length bound, so here it is the nesting that is refused.
  const std::string deepInsideTheBound = "1+" + nested(16000, "(", "1") + "+1";
  const std::string thirtyThousand = nested(30000, "(", "1");
  // Deeper than the nesting bound too, yet the expected code is 2 and not 16.
  const std::string unclosed(30000, '(');
  const EvaluationCase cases[] = {
      {longest.c_str(), 16384, 0},
      {tooLong.c_str(), 0, 16},
      {spaced.c_str(), 10001, 0},
      {deepest.c_str(), 2, 0},
      {tooDeep.c_str(), 0, 16},
      {deepestCalls.c_str(), 2, 0},
      {tooDeepCalls.c_str(), 0, 16},
      {deepInsideTheBound.c_str(), 1, 16},  // the sum keeps the term before
      {thirtyThousand.c_str(), 0, 16},      // refused by its length
      {unclosed.c_str(), 0, 2},
  };
  for (const auto& c : cases) ExpectEvaluation(c);
}

}  // namespace
