#include "equation/functions.h"

#include <cmath>

#include "runtime/numerics.h"

namespace vesk::equation {
namespace {

// What degree mode converts: x before the function, the result after it, or both.
enum class Angle : uint8_t { None, Input, Result, Both };

struct Row {
  const char16_t* token;
  double (*value)(double x, double y);
  Angle angle;
};

double quarterPi() { return Atan(1.0); }  // A; 2A is a half of pi
// -1, 0 or 1, always a whole number: NaN has no sign and counts as 0.
double sgn(double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }
double nextRandom() { return static_cast<double>(randomNumber()); }

double mod(double x, double y) {
  int32_t a = roundToInt32(x);
  int32_t b = roundToInt32(y);
  intDivide(a, b);  // 11 for a zero divisor, 6 for a quotient beyond 32 bits
  return intRemainder(a, b);
}

// The inverse secant and cosecant share one formula, kept as users' saved
// equations have always computed it (NaN for |x| < 1, as the square root gives).
double arcsec(double x) { return Atan(x / Sqrt(x * x - 1)) + (sgn(x) - 1) * 2 * quarterPi(); }

// The formulas compute in doubles, one rounding per operation, with the
// trigonometric arguments reduced first: the builds differ at most in the last
// bits of the C run-times' elementary functions.
const Row Rows[] = {
    {u"abs(", [](double x, double) -> double { return std::fabs(x); }, Angle::None},
    {u"atn(", [](double x, double) { return Atan(x); }, Angle::Result},
    {u"arctan(", [](double x, double) { return Atan(x); }, Angle::Result},
    {u"cos(", [](double x, double) { return Cos(x); }, Angle::Input},
    {u"exp(", [](double x, double) { return Exp(x); }, Angle::None},
    {u"fix(", [](double x, double) -> double { return std::trunc(x); }, Angle::None},
    {u"int(", [](double x, double) -> double { return std::floor(x); }, Angle::None},
    {u"log(", [](double x, double) { return Log(x); }, Angle::None},
    {u"rnd(", [](double x, double) -> double { return static_cast<double>(randomNumber(x)); }, Angle::None},
    {u"sgn(", [](double x, double) { return sgn(x); }, Angle::None},
    {u"sin(", [](double x, double) { return Sin(x); }, Angle::Input},
    {u"sqr(", [](double x, double) { return Sqrt(x); }, Angle::None},
    {u"tan(", [](double x, double) { return Tan(x); }, Angle::Input},
    {u"min(", [](double x, double y) { return x < y ? x : y; }, Angle::None},
    {u"max(", [](double x, double y) { return x > y ? x : y; }, Angle::None},
    {u"random(", [](double x, double y) { return nextRandom() * (y - x) + x; }, Angle::None},
    {u"mod(", mod, Angle::None},
    {u"logn(", [](double x, double y) { return Log(x) / Log(y); }, Angle::None},
    {u"rand(", [](double x, double) -> double { return std::floor(nextRandom() * x); }, Angle::None},
    {u"sec(", [](double x, double) { return 1 / Cos(x); }, Angle::Input},
    {u"cosec(", [](double x, double) { return 1 / Sin(x); }, Angle::Input},
    {u"cotan(", [](double x, double) { return 1 / Tan(x); }, Angle::Input},
    {u"arcsin(", [](double x, double) { return Atan(x / Sqrt(-x * x + 1)); }, Angle::Result},
    {u"arccos(", [](double x, double) { return Atan(-x / Sqrt(-x * x + 1)) + 2 * quarterPi(); }, Angle::Result},
    {u"arcsec(", [](double x, double) { return arcsec(x); }, Angle::Result},
    {u"arccosec(", [](double x, double) { return arcsec(x); }, Angle::Result},
    // The one row that converts its argument as well as its result in degree mode.
    {u"arccotan(", [](double x, double) { return Atan(x) + 2 * quarterPi(); }, Angle::Both},
    {u"sinh(", [](double x, double) { return (Exp(x) - Exp(-x)) / 2; }, Angle::None},
    {u"cosh(", [](double x, double) { return (Exp(x) + Exp(-x)) / 2; }, Angle::None},
    {u"tanh(", [](double x, double) { return (Exp(x) - Exp(-x)) / (Exp(x) + Exp(-x)); }, Angle::None},
    {u"sech(", [](double x, double) { return 2 / (Exp(x) + Exp(-x)); }, Angle::None},
    {u"cosech(", [](double x, double) { return 2 / (Exp(x) - Exp(-x)); }, Angle::None},
    {u"cotanh(", [](double x, double) { return (Exp(x) + Exp(-x)) / (Exp(x) - Exp(-x)); }, Angle::None},
    {u"arcsinh(", [](double x, double) { return Log(x + Sqrt(x * x + 1)); }, Angle::None},
    {u"arccosh(", [](double x, double) { return Log(x + Sqrt(x * x - 1)); }, Angle::None},
    {u"arctanh(", [](double x, double) { return Log((1 + x) / (1 - x)) / 2; }, Angle::None},
    {u"arcsech(", [](double x, double) { return Log((Sqrt(-x * x + 1) + 1) / x); }, Angle::None},
    {u"arccosech(", [](double x, double) { return Log((sgn(x) * Sqrt(x * x + 1) + 1) / x); }, Angle::None},
    {u"arccotanh(", [](double x, double) { return Log((x + 1) / (x - 1)) / 2; }, Angle::None},
    {u"log10(", [](double x, double) { return Log(x) / Log(10.0); }, Angle::None},
    {u"log2(", [](double x, double) { return Log(x) / Log(2.0); }, Angle::None},
    {u"ln(", [](double x, double) { return Log(x); }, Angle::None},
    {u"deg(", [](double x, double) { return x * RadToDeg; }, Angle::None},
    {u"rad(", [](double x, double) { return x * DegToRad; }, Angle::None},
};

constexpr int16_t RowCount = sizeof Rows / sizeof Rows[0];
static_assert(RowCount == 44);

}  // namespace

int16_t functionRow(TextView token) {
  for (int16_t i = 0; i < RowCount; ++i)
    if (token == Rows[i].token) return i;
  return NoFunction;
}

double callFunction(int16_t row, double x, double y, bool degrees) {
  const Row& r = Rows[row];
  double argument = x;
  if (degrees && (r.angle == Angle::Input || r.angle == Angle::Both)) argument = argument * DegToRad;
  double v = r.value(argument, y);
  if (degrees && (r.angle == Angle::Result || r.angle == Angle::Both)) v = v * RadToDeg;
  return v;
}

TextView functionToken(int16_t row) { return Rows[row].token; }
int16_t functionCount() { return RowCount; }

}  // namespace vesk::equation
