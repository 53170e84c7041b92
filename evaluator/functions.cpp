// The function table: 43 names of one argument, compared in this order.
// The formulas are computed exactly as written, in double precision with the
// elementary functions, without traps: a square root or a logarithm of a
// negative number is NaN, the logarithm of 0 is -infinity, a division by zero
// is an infinity, all without a code.
#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>

#include "evaluator/evaluator.h"
#include "evaluator/local_time.h"
#include "runtime/real.h"
#include "runtime/numerics.h"

namespace vesk {

namespace {
Real Sgn(Real y) { return y.v > 0 ? 1.0 : y.v < 0 ? -1.0 : 0.0; }
// A quarter of pi, computed at every use rather than taken from "PI".
Real Q() { return Atan(1); }

struct FunctionRow {
  TextView name;
  Real (*value)(Real x);
};

constexpr FunctionRow FunctionTable[] = {
    {u"ABS", [](Real x) -> Real { return std::fabs(x.v); }},
    {u"ATN", [](Real x) { return Atan(x); }},
    {u"COS", [](Real x) { return Cos(x); }},
    {u"EXP", [](Real x) { return Exp(x); }},
    {u"FIX", [](Real x) -> Real { return std::trunc(x.v); }},
    {u"INT", [](Real x) -> Real { return std::floor(x.v); }},
    {u"LOG", [](Real x) { return Log(x); }},
    {u"RND", [](Real x) -> Real { return randomNumber(x.v); }},
    {u"SGN", [](Real x) { return Sgn(x); }},
    {u"SIN", [](Real x) { return Sin(x); }},
    {u"SQR", [](Real x) { return Sqrt(x); }},
    {u"TAN", [](Real x) { return Tan(x); }},
    {u"SEC", [](Real x) { return 1 / Cos(x); }},
    {u"COSEC", [](Real x) { return 1 / Sin(x); }},
    {u"COTAN", [](Real x) { return 1 / Tan(x); }},
    {u"ARCSIN", [](Real x) { return Atan(x / Sqrt(1 - x * x)); }},
    {u"ARCCOS", [](Real x) { return Atan(-x / Sqrt(1 - x * x)) + 2 * Q(); }},
    {u"ARCSEC", [](Real x) { return Atan(x / Sqrt(x * x - 1)) + Sgn(x - 1) * 2 * Q(); }},
    {u"ARCCOSEC", [](Real x) { return Atan(x / Sqrt(x * x - 1)) + (Sgn(x) - 1) * 2 * Q(); }},
    {u"ARCCOTAN", [](Real x) { return Atan(x) + 2 * Q(); }},
    {u"HSIN", [](Real x) { return (Exp(x) - Exp(-x)) / 2; }},
    {u"HCOS", [](Real x) { return (Exp(x) + Exp(-x)) / 2; }},
    {u"HTAN", [](Real x) { return (Exp(x) - Exp(-x)) / (Exp(x) + Exp(-x)); }},
    {u"HSEC", [](Real x) { return 2 / (Exp(x) + Exp(-x)); }},
    {u"HCOSEC", [](Real x) { return 2 / (Exp(x) - Exp(-x)); }},
    {u"HCOTAN", [](Real x) { return (Exp(x) + Exp(-x)) / (Exp(x) - Exp(-x)); }},
    {u"HARCSIN", [](Real x) { return Log(x + Sqrt(x * x + 1)); }},
    {u"HARCCOS", [](Real x) { return Log(x + Sqrt(x * x - 1)); }},
    {u"HARCTAN", [](Real x) { return Log((1 + x) / (1 - x)) / 2; }},
    {u"HARCSEC", [](Real x) { return Log((Sqrt(1 - x * x) + 1) / x); }},
    {u"HARCCOSEC", [](Real x) { return Log((Sgn(x) * Sqrt(x * x + 1) + 1) / x); }},
    {u"HARCCOTAN", [](Real x) { return Log((x + 1) / (x - 1)) / 2; }},
    {u"TIMER", [](Real) -> Real { return CurrentLocalTime().secondsSinceMidnight; }},
    {u"YEAR", [](Real) -> Real { return CurrentLocalTime().year; }},
    {u"MONTH", [](Real) -> Real { return CurrentLocalTime().month; }},
    {u"DAY", [](Real) -> Real { return CurrentLocalTime().day; }},
    {u"WEEKDAY", [](Real) -> Real { return CurrentLocalTime().weekday; }},
    {u"HOUR", [](Real) -> Real { return CurrentLocalTime().hour; }},
    {u"MINUTE", [](Real) -> Real { return CurrentLocalTime().minute; }},
    {u"SECOND", [](Real) -> Real { return CurrentLocalTime().second; }},
    {u"PI", [](Real) -> Real { return Pi; }},
    {u"E", [](Real) -> Real { return E; }},
    {u"ZERO", [](Real) -> Real { return 0.0; }},
};
static_assert(std::size(FunctionTable) == 43);

// The rows by the first letter of their names. The names differ, so the row
// found among those of its letter is the first of the table that matches.
struct LetterIndex {
  uint8_t start[27];  // rows of letter L: rows[start[L - 'A']] to rows[start[L - 'A' + 1]]
  uint8_t rows[std::size(FunctionTable)];
};
constexpr LetterIndex makeLetterIndex() {
  LetterIndex index{};
  uint8_t k = 0;
  for (int letter = 0; letter < 26; ++letter) {
    index.start[letter] = k;
    for (uint8_t row = 0; row < std::size(FunctionTable); ++row)
      if (FunctionTable[row].name[0] == u'A' + letter) index.rows[k++] = row;
  }
  index.start[26] = k;
  return index;
}
constexpr LetterIndex RowsByLetter = makeLetterIndex();
static_assert(RowsByLetter.start[26] == std::size(FunctionTable), "every name begins with a letter A to Z");
}  // namespace

// The argument is evaluated before the name is looked at, and the function
// still applies to its value when the argument set a code ("SIN(2+)").
double Evaluator::EvaluateFunction(TextView name, TextView argument) {
  if (ErrorCode != 0) return 0;
  try {
    double x = EvaluateSum(argument);
    if (!name.empty() && name[0] >= u'A' && name[0] <= u'Z') {
      const int letter = name[0] - u'A';
      for (int k = RowsByLetter.start[letter]; k < RowsByLetter.start[letter + 1]; ++k) {
        const FunctionRow& row = FunctionTable[RowsByLetter.rows[k]];
        if (name.size() != row.name.size()) continue;
        size_t i = 1;  // the first letters are equal
        while (i < name.size() && name[i] == row.name[i]) ++i;
        if (i == name.size()) return row.value(x).v;
      }
    }
    ErrorCode = 2;
    return 0;
  } catch (const std::exception&) {  // a run-time failure of the call
    ErrorCode = 16;
    return 0;
  }
}

}  // namespace vesk
