// Any text, any variables and either angle mode: a solve gives a value or one
// of the evaluator's own errors, never anything else, and never touches
// memory outside its lists.
#include <cstdint>
#include <cstdlib>

#include "equation/equation.h"
#include "runtime/error.h"

namespace {

bool knownError(const vesk::Error& e) {
  int32_t n = e.number();
  bool numbered = n == 5 || n == 6 || n == 11 || (n >= 1100 && n <= 1104);
  return numbered && e.source() == u"clsEquation" && !e.description().empty();
}

// Solution, checked; true when it gave a value.
bool solution(vesk::clsEquation& eq) {
  try {
    eq.Solution();
    return true;
  } catch (const vesk::Error& e) {
    if (!knownError(e)) std::abort();
  } catch (...) {
    std::abort();
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  vesk::clsEquation eq;
  eq.Degrees(data[0] & 1);
  eq.Var(u"x", 2);
  eq.Var(u"Y", -0.5);
  eq.Var(u"big", 3e9);
  eq.Var(u"n_1", data[0]);
  // The rest is the text, one character per byte (Latin-1).
  vesk::Text text(data + 1, data + size);
  eq.Equation(text);
  bool first = solution(eq);
  // The same tokens again, with other variables and the other angle mode.
  eq.Var(u"x", -1e300);
  eq.VarRemove(u"y");
  eq.Degrees(!eq.Degrees());
  bool second = solution(eq);
  (void)first;
  (void)second;
  return 0;
}
