#include "equation/functions.h"

#include <cmath>

#include "runtime/numerics.h"
#include "runtime/real.h"

namespace vesk::equation {
namespace {

// What degree mode converts: x before the function, the result after it, or both.
enum class Angle : uint8_t { None, Input, Result, Both };

struct Row {
  const char16_t* token;
  Real (*value)(Real x, Real y);
  Angle angle;
};

Real quarterPi() { return Atan(1.0); }  // A; 2A is a half of pi
// -1, 0 or 1, always a whole number: NaN has no sign and counts as 0.
Real sgn(Real x) { return x.v > 0 ? 1.0 : x.v < 0 ? -1.0 : 0.0; }
Real nextRandom() { return static_cast<double>(randomNumber()); }

Real mod(Real x, Real y) {
  int32_t a = roundToInt32(x.v);
  int32_t b = roundToInt32(y.v);
  intDivide(a, b);  // 11 for a zero divisor, 6 for a quotient beyond 32 bits
  return intRemainder(a, b);
}

// The inverse secant and cosecant share one formula, kept as users' saved
// equations have always computed it (NaN for |x| < 1, as the square root gives).
Real arcsec(Real x) { return Atan(x / Sqrt(x * x - 1)) + (sgn(x) - 1) * 2 * quarterPi(); }

// The formulas compute in Real, one rounding to a double per operation, with
// the trigonometric arguments reduced first: the builds differ at most in the
// last bits of the C run-times' elementary functions.
const Row Rows[] = {
    {u"abs(", [](Real x, Real) -> Real { return std::fabs(x.v); }, Angle::None},
    {u"atn(", [](Real x, Real) { return Atan(x); }, Angle::Result},
    {u"arctan(", [](Real x, Real) { return Atan(x); }, Angle::Result},
    {u"cos(", [](Real x, Real) { return Cos(x); }, Angle::Input},
    {u"exp(", [](Real x, Real) { return Exp(x); }, Angle::None},
    {u"fix(", [](Real x, Real) -> Real { return std::trunc(x.v); }, Angle::None},
    {u"int(", [](Real x, Real) -> Real { return std::floor(x.v); }, Angle::None},
    {u"log(", [](Real x, Real) { return Log(x); }, Angle::None},
    {u"rnd(", [](Real x, Real) -> Real { return static_cast<double>(randomNumber(x.v)); }, Angle::None},
    {u"sgn(", [](Real x, Real) { return sgn(x); }, Angle::None},
    {u"sin(", [](Real x, Real) { return Sin(x); }, Angle::Input},
    {u"sqr(", [](Real x, Real) { return Sqrt(x); }, Angle::None},
    {u"tan(", [](Real x, Real) { return Tan(x); }, Angle::Input},
    {u"min(", [](Real x, Real y) { return x.v < y.v ? x : y; }, Angle::None},
    {u"max(", [](Real x, Real y) { return x.v > y.v ? x : y; }, Angle::None},
    {u"random(", [](Real x, Real y) { return nextRandom() * (y - x) + x; }, Angle::None},
    {u"mod(", mod, Angle::None},
    {u"logn(", [](Real x, Real y) { return Log(x) / Log(y); }, Angle::None},
    {u"rand(", [](Real x, Real) -> Real { return std::floor((nextRandom() * x).v); }, Angle::None},
    {u"sec(", [](Real x, Real) { return 1 / Cos(x); }, Angle::Input},
    {u"cosec(", [](Real x, Real) { return 1 / Sin(x); }, Angle::Input},
    {u"cotan(", [](Real x, Real) { return 1 / Tan(x); }, Angle::Input},
    {u"arcsin(", [](Real x, Real) { return Atan(x / Sqrt(-x * x + 1)); }, Angle::Result},
    {u"arccos(", [](Real x, Real) { return Atan(-x / Sqrt(-x * x + 1)) + 2 * quarterPi(); }, Angle::Result},
    {u"arcsec(", [](Real x, Real) { return arcsec(x); }, Angle::Result},
    {u"arccosec(", [](Real x, Real) { return arcsec(x); }, Angle::Result},
    // The one row that converts its argument as well as its result in degree mode.
    {u"arccotan(", [](Real x, Real) { return Atan(x) + 2 * quarterPi(); }, Angle::Both},
    {u"sinh(", [](Real x, Real) { return (Exp(x) - Exp(-x)) / 2; }, Angle::None},
    {u"cosh(", [](Real x, Real) { return (Exp(x) + Exp(-x)) / 2; }, Angle::None},
    {u"tanh(", [](Real x, Real) { return (Exp(x) - Exp(-x)) / (Exp(x) + Exp(-x)); }, Angle::None},
    {u"sech(", [](Real x, Real) { return 2 / (Exp(x) + Exp(-x)); }, Angle::None},
    {u"cosech(", [](Real x, Real) { return 2 / (Exp(x) - Exp(-x)); }, Angle::None},
    {u"cotanh(", [](Real x, Real) { return (Exp(x) + Exp(-x)) / (Exp(x) - Exp(-x)); }, Angle::None},
    {u"arcsinh(", [](Real x, Real) { return Log(x + Sqrt(x * x + 1)); }, Angle::None},
    {u"arccosh(", [](Real x, Real) { return Log(x + Sqrt(x * x - 1)); }, Angle::None},
    {u"arctanh(", [](Real x, Real) { return Log((1 + x) / (1 - x)) / 2; }, Angle::None},
    {u"arcsech(", [](Real x, Real) { return Log((Sqrt(-x * x + 1) + 1) / x); }, Angle::None},
    {u"arccosech(", [](Real x, Real) { return Log((sgn(x) * Sqrt(x * x + 1) + 1) / x); }, Angle::None},
    {u"arccotanh(", [](Real x, Real) { return Log((x + 1) / (x - 1)) / 2; }, Angle::None},
    {u"log10(", [](Real x, Real) { return Log(x) / Log(10.0); }, Angle::None},
    {u"log2(", [](Real x, Real) { return Log(x) / Log(2.0); }, Angle::None},
    {u"ln(", [](Real x, Real) { return Log(x); }, Angle::None},
    {u"deg(", [](Real x, Real) { return x * RadToDeg; }, Angle::None},
    {u"rad(", [](Real x, Real) { return x * DegToRad; }, Angle::None},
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
  Real argument = x;
  if (degrees && (r.angle == Angle::Input || r.angle == Angle::Both)) argument = argument * DegToRad;
  Real v = r.value(argument, y);
  if (degrees && (r.angle == Angle::Result || r.angle == Angle::Both)) v = v * RadToDeg;
  return v.v;
}

TextView functionToken(int16_t row) { return Rows[row].token; }
int16_t functionCount() { return RowCount; }

}  // namespace vesk::equation
