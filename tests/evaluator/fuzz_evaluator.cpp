// Any text, also 30,000 nested brackets: no crash, no sanitizer report, no
// hang, and the object's state stays consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "evaluator/evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each byte is one character, so Latin-1 letters meet the upper-casing too.
  vesk::Text text(data, data + size);
  vesk::Evaluator evaluator;
  evaluator.Expression(text);
  const vesk::Text stored = evaluator.Expression();
  if (stored.find_first_of(u" .") != vesk::Text::npos) abort();
  evaluator.Result();
  const int32_t code = evaluator.Error();
  // A second "," in a number is always overwritten by a later code.
  if (code != 0 && code != 2 && code != 4 && code != 8 && code != 16) abort();
  if (evaluator.Assigned() != (code == 0)) abort();
  // The box text of the value (shown by nothing here: the default sink is silent).
  evaluator.Evaluate(text, false);
  if (evaluator.Expression() != stored) abort();
  return 0;
}
