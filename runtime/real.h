// Double-precision arithmetic, computed as the formulas are written. Every
// build rounds each operation to a double: x86-64 computes in SSE2 registers,
// and the Windows build is compiled for SSE2 too (CMakeLists.txt). On
// the x87 unit intermediates would keep an extended precision and exponent, so
// 1e200 * 1e200 would stay finite and some products would be rounded twice,
// one bit off. So +, -, *, / and the square root give the same bits in every
// build. The other elementary functions come from each build's C run-time,
// whose last bits may differ; tests/numerics/same_digits.cpp states by how
// much. The trigonometric arguments are reduced here first (trigonometry.cpp),
// so the run-times see only arguments where they are accurate.
#pragma once
#include <cmath>

#if defined(__i386__) && !defined(__SSE2_MATH__)
#error "32-bit x86 code that computes must be built with -msse2 -mfpmath=sse (CMakeLists.txt)"
#endif

namespace vesk {

struct Real {
  double v;
  Real(double value) : v(value) {}  // NOLINT: numbers mix freely in the formulas
};

inline Real operator+(Real a, Real b) { return a.v + b.v; }
inline Real operator-(Real a, Real b) { return a.v - b.v; }
inline Real operator*(Real a, Real b) { return a.v * b.v; }
inline Real operator/(Real a, Real b) { return a.v / b.v; }
inline Real operator-(Real a) { return -a.v; }

// The elementary functions of the C run-time.
inline Real Sqrt(Real x) { return std::sqrt(x.v); }
inline Real Exp(Real x) { return std::exp(x.v); }
inline Real Log(Real x) { return std::log(x.v); }
inline Real Atan(Real x) { return std::atan(x.v); }
Real Sin(Real x);
Real Cos(Real x);
Real Tan(Real x);

}  // namespace vesk
