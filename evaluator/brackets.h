// Where each "(" of the text under evaluation is closed, worked out once per
// Result: the searches for operators at bracket depth 0 step over a whole
// bracket at once instead of counting their way through it, at every level.
#pragma once
#include <cstdint>
#include <vector>

#include "evaluator/evaluator.h"

namespace vesk {

class Evaluator::Brackets {
 public:
  // `text` is at most MaxTextLength long, so positions fit 16 bits.
  explicit Brackets(TextView text) : text_(text.data()) {
    int16_t* closing = local_;
    if (text.size() > LocalLength) {
      heap_.resize(text.size());
      closing = heap_.data();
    }
    closing_ = closing;
    // The "(" still open form a stack linked through their own entries.
    int32_t open = -1;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] > u')') continue;
      if (text[i] == u'(') {
        closing[i] = static_cast<int16_t>(open);
        open = static_cast<int32_t>(i);
      } else if (text[i] == u')' && open >= 0) {
        int32_t below = closing[open];
        closing[open] = static_cast<int16_t>(i);
        open = below;
      }
    }
    while (open >= 0) {
      int32_t below = closing[open];
      closing[open] = -1;
      open = below;
    }
  }
  Brackets(const Brackets&) = delete;
  Brackets& operator=(const Brackets&) = delete;

  // Position in `view` of the ")" that closes the "(" at `at`, or -1 when
  // none closes it inside the view. `view` lies within the text.
  int32_t closing(TextView view, size_t at) const {
    const int32_t offset = static_cast<int32_t>(view.data() - text_);
    const int32_t close = closing_[offset + static_cast<int32_t>(at)];
    return close < 0 || close - offset >= static_cast<int32_t>(view.size()) ? -1 : close - offset;
  }

 private:
  static constexpr size_t LocalLength = 1024;

  const char16_t* text_;
  const int16_t* closing_ = nullptr;
  int16_t local_[LocalLength];  // written only where the text has a "("
  std::vector<int16_t> heap_;   // for longer texts
};

}  // namespace vesk
