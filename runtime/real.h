// Double-precision arithmetic that is the same in every build. i686 code
// keeps intermediates in the x87's 80-bit registers, with a wider exponent and
// significand than a double: there 1e200 * 1e200 stays finite and a
// cancellation comes out more precise than the formula's doubles would give.
// `Real` rounds the result of every operation to a double, so the product
// computes the formulas as written, in double precision, as the native build
// does (where the rounding costs nothing).
#pragma once
#include <cmath>

namespace vesk {

#if defined(__i386__) && !defined(__SSE2_MATH__)
inline double Rounded(double v) {
  volatile double stored = v;  // a store to memory rounds significand and exponent
  return stored;
}
#else
constexpr double Rounded(double v) { return v; }
#endif

struct Real {
  double v;
  Real(double value) : v(Rounded(value)) {}  // NOLINT: numbers mix freely in the formulas
};

inline Real operator+(Real a, Real b) { return a.v + b.v; }
inline Real operator-(Real a, Real b) { return a.v - b.v; }
inline Real operator*(Real a, Real b) { return a.v * b.v; }
inline Real operator/(Real a, Real b) { return a.v / b.v; }
inline Real operator-(Real a) { return -a.v; }

// The elementary functions of the C run-time, their results rounded.
inline Real Sqrt(Real x) { return std::sqrt(x.v); }
inline Real Exp(Real x) { return std::exp(x.v); }
inline Real Log(Real x) { return std::log(x.v); }
inline Real Atan(Real x) { return std::atan(x.v); }
Real Sin(Real x);
Real Cos(Real x);
Real Tan(Real x);

}  // namespace vesk
