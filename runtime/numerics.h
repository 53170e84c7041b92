// Numeric run-time services shared by both evaluators: their constants and
// elementary functions, integer rounding and division with the standard
// errors, and the process-wide random generator.
//
// The evaluators compute in doubles, as the formulas are written. Every build
// rounds each operation to a double: x86-64 computes in SSE2 registers, and the
// Windows build is compiled for SSE2 too (CMakeLists.txt). On the x87 unit
// intermediates would keep an extended precision and exponent, so 1e200 * 1e200
// would stay finite and some products would be rounded twice, one bit off. So
// +, -, *, / and the square root give the same bits in every build. The other
// elementary functions come from each build's C run-time, whose last bits may
// differ; tests/numerics/same_digits.cpp states by how much. The trigonometric
// arguments are reduced here first (trigonometry.cpp), so the run-times see
// only arguments where they are accurate.
#pragma once
#include <cmath>
#include <cstdint>

#if defined(__i386__) && !defined(__SSE2_MATH__)
#error "32-bit x86 code that computes must be built with -msse2 -mfpmath=sse (CMakeLists.txt)"
#endif

namespace vesk {

// π and e as the system has always written them, not the doubles nearest to
// the constants: results rely on these exact values. π is the same 15-digit
// literal in both evaluators; e has 15 digits as the expression evaluator's
// function "E" and ten as the equation's name "e".
inline constexpr double Pi = 3.14159265358979;
inline constexpr double E = 2.71828182845905;
inline constexpr double TenDigitE = 2.718281828;

// The elementary functions of the C run-time; sine, cosine and tangent of an
// argument reduced first.
inline double Sqrt(double x) { return std::sqrt(x); }
inline double Exp(double x) { return std::exp(x); }
inline double Log(double x) { return std::log(x); }
inline double Atan(double x) { return std::atan(x); }
double Sin(double x);
double Cos(double x);
double Tan(double x);

// Nearest 32-bit integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Throws Error 6 when the result lies outside the 32-bit range
// (NaN included).
int32_t roundToInt32(double v);

// 32-bit integer division truncated toward zero, and its remainder (which has
// the sign of the dividend). Throw Error 11 for a zero divisor and Error 6
// when the quotient does not fit (INT32_MIN / -1).
int32_t intDivide(int32_t dividend, int32_t divisor);
int32_t intRemainder(int32_t dividend, int32_t divisor);

// The power function of both evaluators. Throws Error 5 for a negative base
// with a finite exponent that is not a whole number; everything else follows
// IEEE pow (0 to a negative power is an infinity, overflow an infinity). The
// special operands are decided here, not by the C run-time, so every build
// gives the same values for them; the others come from the C run-time's pow,
// whose last bits may differ between builds.
double power(double base, double exponent);

// The one pseudo-random generator of the process; never seeded from the clock,
// so every process starts the same sequence. Values are single precision in
// [0, 1).
//   x < 0: restart the sequence at a point derived from x (same x, same value);
//   x = 0: the value returned last;
//   x > 0: the next value of the sequence.
float randomNumber(double x = 1.0);

}  // namespace vesk
