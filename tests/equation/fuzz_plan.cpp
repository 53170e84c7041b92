// The plan against the direct reduction: any text, then a run of variable,
// angle-mode and solve calls taken from the input, the same on both objects.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/equation/twins.h"

namespace {

const char16_t* const Names[] = {u"x", u"Y", u"n_1", u"big", u"e", u"rnd", u"x2", u"abc"};
const double Values[] = {0, 1, -1, 2.5, -0.5, 3e9, 1e300, -1e300, 90, 0.5, 1e-310, 2147483648.0, -7, 180,
                          __builtin_nan(""), __builtin_inf()};

}  // namespace

// Input: a count k of call bytes (low 4 bits of the first byte), k call bytes,
// then the text, one character per byte (Latin-1).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t calls = data[0] & 15;
  if (calls + 1 > size) calls = size - 1;
  const uint8_t* call = data + 1;
  vesk::EquationTwins twins;
  twins.var(u"x", 2);
  twins.var(u"y", -0.5);
  twins.var(u"big", 3e9);
  twins.degrees(data[0] & 16);
  twins.equation(vesk::Text(data + 1 + calls, data + size));
  auto check = [&](bool onlyWhenStale) {
    std::string mismatch = twins.solve(onlyWhenStale);
    if (!mismatch.empty()) {
      std::fprintf(stderr, "plan and reduction disagree: %s\n", mismatch.c_str());
      std::abort();
    }
  };
  check(true);
  for (size_t i = 0; i < calls; ++i) {
    uint8_t c = call[i];
    const char16_t* name = Names[(c >> 3) & 7];
    switch (c & 7) {
      case 0: twins.var(name, Values[(c >> 4) & 15]); break;
      case 1: twins.remove(name); break;
      case 2: twins.clear(); break;
      case 3: twins.degrees(c & 8); break;
      case 4: check(false); break;
      case 5: check(true); break;
      case 6: twins.equation(vesk::Text(twins.byPlan.Equation())); break;  // the same text again
      default: twins.var(name, c); break;
    }
  }
  check(false);
  return 0;
}
