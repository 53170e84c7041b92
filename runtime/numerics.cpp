/*
 * Does rounding, integer division, powers and random numbers with explicit checks ahead of the
 * operations that C++ leaves undefined or to the library. Failures are thrown as standard errors;
 * the random functions share one generator state.
 */
#include "numerics.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "error.h"

namespace vesk {

int32_t roundToInt32(double v) {
  // Written as a negation so that NaN fails too. The half steps are settled after rounding:
  // -2147483648.5 goes to -2147483648 and passes, 2147483647.5 goes to 2147483648 and throws.
  if (!(v >= -2147483648.5 && v <= 2147483647.5)) throw standardError(errors::Overflow);
  double r = std::nearbyint(v);  // default rounding mode: halves to even
  if (r < -2147483648.0 || r > 2147483647.0) throw standardError(errors::Overflow);
  return static_cast<int32_t>(r);
}

int32_t intDivide(int32_t dividend, int32_t divisor) {
  if (divisor == 0) throw standardError(errors::DivisionByZero);
  if (dividend == INT32_MIN && divisor == -1) throw standardError(errors::Overflow);
  return dividend / divisor;
}

int32_t intRemainder(int32_t dividend, int32_t divisor) {
  if (divisor == 0) throw standardError(errors::DivisionByZero);
  // The remainder by -1 is 0 for every dividend; computing INT32_MIN % -1 would be undefined.
  if (divisor == -1) return 0;
  return dividend % divisor;
}

double power(double base, double exponent) {
  if (exponent == 0 || base == 1) return 1.0;  // even with a NaN on the other side
  if (std::isnan(base) || std::isnan(exponent)) return std::numeric_limits<double>::quiet_NaN();
  if (base < 0 && std::isfinite(exponent) && exponent != std::trunc(exponent))
    throw standardError(errors::InvalidArgument);
  return std::pow(base, exponent);
}

namespace {
// A 24-bit linear congruential generator: small state, float-exact values.
struct Generator {
  uint32_t seed = 0x50000;
  float last = 0.0f;
  float step() {
    // The product wraps modulo 2^32; the mask then keeps the low 24 bits, which the wrap does not
    // disturb.
    seed = (seed * 1140671485u + 12820163u) & 0xFFFFFFu;
    last = static_cast<float>(seed) / 16777216.0f;
    return last;
  }
};
Generator& generator() {
  static Generator g;
  return g;
}
}  // namespace

float randomNumber(double x) {
  Generator& g = generator();
  if (std::isnan(x) || x > 0) return g.step();
  // Repeats without advancing; before the first step this is 0.
  if (x == 0) return g.last;
  float f = static_cast<float>(x);
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  // Folds the sign and exponent byte into the low bits, which the mask would otherwise drop: -1
  // has bits 0xBF800000 and gives seed 0x8000BF.
  g.seed = (bits + (bits >> 24)) & 0xFFFFFFu;
  return g.step();
}

}  // namespace vesk
