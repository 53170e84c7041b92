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
#include "runtime/numerics.h"

namespace vesk {

namespace {
double sgn(double y) { return y > 0 ? 1.0 : y < 0 ? -1.0 : 0.0; }
// A quarter of pi, computed at every use rather than taken from "PI".
double quarterPi() { return Atan(1); }

struct FunctionRow {
  TextView name;
  double (*value)(double x);
};

constexpr FunctionRow FunctionTable[] = {
    {u"ABS", [](double x) -> double { return std::fabs(x); }},
    {u"ATN", [](double x) { return Atan(x); }},
    {u"COS", [](double x) { return Cos(x); }},
    {u"EXP", [](double x) { return Exp(x); }},
    {u"FIX", [](double x) -> double { return std::trunc(x); }},
    {u"INT", [](double x) -> double { return std::floor(x); }},
    {u"LOG", [](double x) { return Log(x); }},
    {u"RND", [](double x) -> double { return randomNumber(x); }},
    {u"SGN", [](double x) { return sgn(x); }},
    {u"SIN", [](double x) { return Sin(x); }},
    {u"SQR", [](double x) { return Sqrt(x); }},
    {u"TAN", [](double x) { return Tan(x); }},
    {u"SEC", [](double x) { return 1 / Cos(x); }},
    {u"COSEC", [](double x) { return 1 / Sin(x); }},
    {u"COTAN", [](double x) { return 1 / Tan(x); }},
    {u"ARCSIN", [](double x) { return Atan(x / Sqrt(1 - x * x)); }},
    {u"ARCCOS", [](double x) { return Atan(-x / Sqrt(1 - x * x)) + 2 * quarterPi(); }},
    {u"ARCSEC", [](double x) { return Atan(x / Sqrt(x * x - 1)) + sgn(x - 1) * 2 * quarterPi(); }},
    {u"ARCCOSEC", [](double x) { return Atan(x / Sqrt(x * x - 1)) + (sgn(x) - 1) * 2 * quarterPi(); }},
    {u"ARCCOTAN", [](double x) { return Atan(x) + 2 * quarterPi(); }},
    {u"HSIN", [](double x) { return (Exp(x) - Exp(-x)) / 2; }},
    {u"HCOS", [](double x) { return (Exp(x) + Exp(-x)) / 2; }},
    {u"HTAN", [](double x) { return (Exp(x) - Exp(-x)) / (Exp(x) + Exp(-x)); }},
    {u"HSEC", [](double x) { return 2 / (Exp(x) + Exp(-x)); }},
    {u"HCOSEC", [](double x) { return 2 / (Exp(x) - Exp(-x)); }},
    {u"HCOTAN", [](double x) { return (Exp(x) + Exp(-x)) / (Exp(x) - Exp(-x)); }},
    {u"HARCSIN", [](double x) { return Log(x + Sqrt(x * x + 1)); }},
    {u"HARCCOS", [](double x) { return Log(x + Sqrt(x * x - 1)); }},
    {u"HARCTAN", [](double x) { return Log((1 + x) / (1 - x)) / 2; }},
    {u"HARCSEC", [](double x) { return Log((Sqrt(1 - x * x) + 1) / x); }},
    {u"HARCCOSEC", [](double x) { return Log((sgn(x) * Sqrt(x * x + 1) + 1) / x); }},
    {u"HARCCOTAN", [](double x) { return Log((x + 1) / (x - 1)) / 2; }},
    {u"TIMER", [](double) -> double { return CurrentLocalTime().secondsSinceMidnight; }},
    {u"YEAR", [](double) -> double { return CurrentLocalTime().year; }},
    {u"MONTH", [](double) -> double { return CurrentLocalTime().month; }},
    {u"DAY", [](double) -> double { return CurrentLocalTime().day; }},
    {u"WEEKDAY", [](double) -> double { return CurrentLocalTime().weekday; }},
    {u"HOUR", [](double) -> double { return CurrentLocalTime().hour; }},
    {u"MINUTE", [](double) -> double { return CurrentLocalTime().minute; }},
    {u"SECOND", [](double) -> double { return CurrentLocalTime().second; }},
    {u"PI", [](double) -> double { return Pi; }},
    {u"E", [](double) -> double { return E; }},
    {u"ZERO", [](double) -> double { return 0.0; }},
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
        if (i == name.size()) return row.value(x);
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
