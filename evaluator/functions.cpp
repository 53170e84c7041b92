// The function table: 43 names of one argument, compared in this order.
// The formulas are computed exactly as written, in double precision with the
// elementary functions, without traps: a square root or a logarithm of a
// negative number is NaN, the logarithm of 0 is -infinity, a division by zero
// is an infinity, all without a code.
#include <cmath>
#include <exception>

#include "evaluator/evaluator.h"
#include "evaluator/local_time.h"
#include "runtime/numerics.h"

namespace vesk {

namespace {
double Sgn(double y) { return y > 0 ? 1.0 : y < 0 ? -1.0 : 0.0; }
// A quarter of pi, computed at every use rather than taken from "PI".
double Q() { return std::atan(1.0); }

struct FunctionRow {
  const char16_t* name;
  double (*value)(double x);
};

constexpr FunctionRow FunctionTable[] = {
    {u"ABS", [](double x) { return std::fabs(x); }},
    {u"ATN", [](double x) { return std::atan(x); }},
    {u"COS", [](double x) { return std::cos(x); }},
    {u"EXP", [](double x) { return std::exp(x); }},
    {u"FIX", [](double x) { return std::trunc(x); }},
    {u"INT", [](double x) { return std::floor(x); }},
    {u"LOG", [](double x) { return std::log(x); }},
    {u"RND", [](double x) { return static_cast<double>(randomNumber(x)); }},
    {u"SGN", [](double x) { return Sgn(x); }},
    {u"SIN", [](double x) { return std::sin(x); }},
    {u"SQR", [](double x) { return std::sqrt(x); }},
    {u"TAN", [](double x) { return std::tan(x); }},
    {u"SEC", [](double x) { return 1 / std::cos(x); }},
    {u"COSEC", [](double x) { return 1 / std::sin(x); }},
    {u"COTAN", [](double x) { return 1 / std::tan(x); }},
    {u"ARCSIN", [](double x) { return std::atan(x / std::sqrt(1 - x * x)); }},
    {u"ARCCOS", [](double x) { return std::atan(-x / std::sqrt(1 - x * x)) + 2 * Q(); }},
    {u"ARCSEC", [](double x) { return std::atan(x / std::sqrt(x * x - 1)) + Sgn(x - 1) * 2 * Q(); }},
    {u"ARCCOSEC", [](double x) { return std::atan(x / std::sqrt(x * x - 1)) + (Sgn(x) - 1) * 2 * Q(); }},
    {u"ARCCOTAN", [](double x) { return std::atan(x) + 2 * Q(); }},
    {u"HSIN", [](double x) { return (std::exp(x) - std::exp(-x)) / 2; }},
    {u"HCOS", [](double x) { return (std::exp(x) + std::exp(-x)) / 2; }},
    {u"HTAN", [](double x) { return (std::exp(x) - std::exp(-x)) / (std::exp(x) + std::exp(-x)); }},
    {u"HSEC", [](double x) { return 2 / (std::exp(x) + std::exp(-x)); }},
    {u"HCOSEC", [](double x) { return 2 / (std::exp(x) - std::exp(-x)); }},
    {u"HCOTAN", [](double x) { return (std::exp(x) + std::exp(-x)) / (std::exp(x) - std::exp(-x)); }},
    {u"HARCSIN", [](double x) { return std::log(x + std::sqrt(x * x + 1)); }},
    {u"HARCCOS", [](double x) { return std::log(x + std::sqrt(x * x - 1)); }},
    {u"HARCTAN", [](double x) { return std::log((1 + x) / (1 - x)) / 2; }},
    {u"HARCSEC", [](double x) { return std::log((std::sqrt(1 - x * x) + 1) / x); }},
    {u"HARCCOSEC", [](double x) { return std::log((Sgn(x) * std::sqrt(x * x + 1) + 1) / x); }},
    {u"HARCCOTAN", [](double x) { return std::log((x + 1) / (x - 1)) / 2; }},
    {u"TIMER", [](double) { return CurrentLocalTime().secondsSinceMidnight; }},
    {u"YEAR", [](double) { return double(CurrentLocalTime().year); }},
    {u"MONTH", [](double) { return double(CurrentLocalTime().month); }},
    {u"DAY", [](double) { return double(CurrentLocalTime().day); }},
    {u"WEEKDAY", [](double) { return double(CurrentLocalTime().weekday); }},
    {u"HOUR", [](double) { return double(CurrentLocalTime().hour); }},
    {u"MINUTE", [](double) { return double(CurrentLocalTime().minute); }},
    {u"SECOND", [](double) { return double(CurrentLocalTime().second); }},
    {u"PI", [](double) { return 3.14159265358979; }},
    {u"E", [](double) { return 2.71828182845905; }},
    {u"ZERO", [](double) { return 0.0; }},
};
static_assert(std::size(FunctionTable) == 43);
}  // namespace

// The argument is evaluated before the name is looked at, and the function
// still applies to its value when the argument set a code ("SIN(2+)").
double Evaluator::EvaluateFunction(TextView name, TextView argument) {
  if (ErrorCode != 0) return 0;
  try {
    double x = EvaluateSum(argument);
    for (const FunctionRow& row : FunctionTable)
      if (name == row.name) return row.value(x);
    ErrorCode = 2;
    return 0;
  } catch (const std::exception&) {  // a run-time failure of the call
    ErrorCode = 16;
    return 0;
  }
}

}  // namespace vesk
