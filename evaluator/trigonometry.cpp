// Sine, cosine and tangent. The 32-bit C run-time computes them with the
// x87's own instructions, which reduce the argument with a 66-bit pi: near a
// multiple of pi only the first digits are right (sin(3.14159265358979) came
// out as 3.23108510e-15 instead of 3.23108915e-15). The argument is therefore
// brought into [-pi/4, pi/4] here, where every run-time is exact enough, and
// the run-time's function is applied to the rest.
#include <cmath>
#include <cstdint>

#include "evaluator/real.h"

namespace vesk {

namespace {
// pi/2 in three parts: the first two have 33 significant bits, so k times
// either is exact for |k| < 2^20.
constexpr double HalfPi1 = 0x1.921fb544p+0;
constexpr double HalfPi2 = 0x1.0b4611a6p-34;
constexpr double HalfPi3 = 0x1.3198a2e037073p-69;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// Beyond this the reduction above is no longer exact; there the run-time's
// function decides (the values have lost their meaning by then anyway).
constexpr double ReducibleBelow = 1.6e6;

struct Reduced {
  double rest;   // in [-pi/4, pi/4]
  int quadrant;  // the argument is rest + quadrant * pi/2, modulo 2 pi
};

bool Reduce(double x, Reduced& out) {
  if (!(std::fabs(x) < ReducibleBelow)) return false;
  double k = std::nearbyint(Rounded(x * TwoOverPi));
  double rest = Rounded(Rounded(Rounded(x - Rounded(k * HalfPi1)) - Rounded(k * HalfPi2)) -
                        Rounded(k * HalfPi3));
  out = {rest, static_cast<int>(static_cast<int64_t>(k) & 3)};
  return true;
}
}  // namespace

Real Sin(Real x) {
  Reduced r;
  if (!Reduce(x.v, r)) return std::sin(x.v);
  switch (r.quadrant) {
    case 0: return std::sin(r.rest);
    case 1: return std::cos(r.rest);
    case 2: return -Real(std::sin(r.rest));
    default: return -Real(std::cos(r.rest));
  }
}

Real Cos(Real x) {
  Reduced r;
  if (!Reduce(x.v, r)) return std::cos(x.v);
  switch (r.quadrant) {
    case 0: return std::cos(r.rest);
    case 1: return -Real(std::sin(r.rest));
    case 2: return -Real(std::cos(r.rest));
    default: return std::sin(r.rest);
  }
}

Real Tan(Real x) {
  Reduced r;
  if (!Reduce(x.v, r)) return std::tan(x.v);
  if (r.quadrant % 2 == 0) return std::tan(r.rest);
  return -1 / Real(std::tan(r.rest));
}

}  // namespace vesk
