// Sine, cosine and tangent. The 32-bit C run-time computes them with the
// x87's own instructions, which reduce the argument with a 66-bit pi: near a
// multiple of pi only the first digits are right (sin(3.14159265358979) came
// out as 3.23108510e-15 instead of 3.23108915e-15), and for a large argument
// not even those (sin(1e15) came out as 0.858272132 instead of 0.858272793).
// The argument is therefore brought into [-pi/4, pi/4] here, where every
// run-time is exact enough, and the run-time's function is applied to the rest.
#include <cmath>
#include <cstdint>

#include "runtime/numerics.h"

namespace vesk {

namespace {
// pi/2 in three parts: the first two have 33 significant bits, so k times
// either is exact for |k| < 2^20.
constexpr double HalfPi1 = 0x1.921fb544p+0;
constexpr double HalfPi2 = 0x1.0b4611a6p-34;
constexpr double HalfPi3 = 0x1.3198a2e037073p-69;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// Beyond this the reduction above is no longer exact; there the argument is
// multiplied by enough bits of 2/pi in integer arithmetic instead.
constexpr double ReducibleBelow = 1.6e6;

// The binary digits of 2/pi, 32 at a time from the first after the point:
// enough for the largest double, whose exponent skips the first 30 words.
constexpr uint32_t TwoOverPiWords[] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
};
constexpr int WindowWords = 8;  // a fraction of at least 223 bits: a rest near 0 keeps its digits
constexpr uint64_t HalfPi64 = 0xC90FDAA22168C234;  // pi/2 times 2^63

struct Reduced {
  double rest;   // in [-pi/4, pi/4]
  int quadrant;  // the argument is rest + quadrant * pi/2, modulo 2 pi
};

// The upper 64 bits of the 128-bit product.
uint64_t multiplyHigh(uint64_t a, uint64_t b) {
  uint64_t a0 = static_cast<uint32_t>(a), a1 = a >> 32, b0 = static_cast<uint32_t>(b), b1 = b >> 32;
  uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  uint64_t middle = (p00 >> 32) + static_cast<uint32_t>(p01) + static_cast<uint32_t>(p10);
  return p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// |x| * 2/pi for a large finite x, without a rounding until the rest itself.
// |x| = m * 2^q; the words of 2/pi whose products with m are multiples of 4
// do not change the quadrant and are skipped.
Reduced reduceLarge(double x) {
  int exponent = 0;
  uint64_t m = static_cast<uint64_t>(std::ldexp(std::frexp(std::fabs(x), &exponent), 53));
  int q = exponent - 53;
  int first = q >= 34 ? (q - 2) / 32 : 0;

  constexpr int Limbs = WindowWords + 2;  // little-endian, 32 bits each
  uint32_t product[Limbs] = {};
  const uint32_t mLimbs[2] = {static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32)};
  for (int i = 0; i < WindowWords; ++i) {
    uint64_t word = TwoOverPiWords[first + WindowWords - 1 - i];
    uint64_t carry = 0;
    for (int k = 0; k < 2; ++k) {
      uint64_t t = word * mLimbs[k] + product[i + k] + carry;
      product[i + k] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    for (int k = i + 2; carry != 0 && k < Limbs; ++k) {
      uint64_t t = product[k] + carry;
      product[k] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }
  auto bit = [&](int b) -> uint32_t { return b < 0 ? 0 : (product[b / 32] >> (b % 32)) & 1; };

  int point = 32 * (first + WindowWords) - q;  // the count of fraction bits
  int quadrant = static_cast<int>(bit(point) + 2 * bit(point + 1));
  for (int b = point; b < 32 * Limbs; ++b) product[b / 32] &= ~(uint32_t{1} << (b % 32));
  bool negative = bit(point - 1) != 0;
  if (negative) {  // a fraction of a half or more: the rest is fraction - 1
    ++quadrant;
    uint64_t carry = 1;
    for (uint32_t& limb : product) {
      uint64_t t = uint64_t{static_cast<uint32_t>(~limb)} + carry;
      limb = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    for (int b = point; b < 32 * Limbs; ++b) product[b / 32] &= ~(uint32_t{1} << (b % 32));
  }

  int top = point - 1;
  while (top >= 0 && !bit(top)) --top;
  double rest = 0;
  if (top >= 0) {
    uint64_t leading = 0;
    for (int b = top; b > top - 64; --b) leading = (leading << 1) | bit(b);
    rest = std::ldexp(static_cast<double>(multiplyHigh(leading, HalfPi64)), top - point - 62);
  }
  if (negative) rest = -rest;
  if (x < 0) {
    rest = -rest;
    quadrant = -quadrant;
  }
  return {rest, quadrant & 3};
}

bool reduce(double x, Reduced& out) {
  if (!std::isfinite(x)) return false;
  if (!(std::fabs(x) < ReducibleBelow)) {
    out = reduceLarge(x);
    return true;
  }
  double k = std::nearbyint(x * TwoOverPi);
  double rest = x - k * HalfPi1 - k * HalfPi2 - k * HalfPi3;
  out = {rest, static_cast<int>(static_cast<int64_t>(k) & 3)};
  return true;
}
}  // namespace

double Sin(double x) {
  Reduced r;
  if (!reduce(x, r)) return std::sin(x);
  switch (r.quadrant) {
    case 0: return std::sin(r.rest);
    case 1: return std::cos(r.rest);
    case 2: return -std::sin(r.rest);
    default: return -std::cos(r.rest);
  }
}

double Cos(double x) {
  Reduced r;
  if (!reduce(x, r)) return std::cos(x);
  switch (r.quadrant) {
    case 0: return std::cos(r.rest);
    case 1: return -std::sin(r.rest);
    case 2: return -std::cos(r.rest);
    default: return std::sin(r.rest);
  }
}

double Tan(double x) {
  Reduced r;
  if (!reduce(x, r)) return std::tan(x);
  if (r.quadrant % 2 == 0) return std::tan(r.rest);
  return -1 / std::tan(r.rest);
}

}  // namespace vesk
