#include "equation/number_text.h"

#include <charconv>
#include <string>

namespace vesk::equation {

NumberRead readNumberText(TextView text, double& value) {
  int points = 0, digits = 0;
  bool significantWhole = false;  // a non-zero digit before the point
  for (char16_t c : text) {
    if (c == u'.') {
      ++points;
    } else if (c >= u'0' && c <= u'9') {
      ++digits;
      if (c != u'0' && points == 0) significantWhole = true;
    } else {
      return NumberRead::NotANumber;
    }
  }
  if (digits == 0 || points > 1) return NumberRead::NotANumber;

  std::string ascii(text.begin(), text.end());
  double v = 0;
  auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // Only a text with a whole part can pass the top of the range; one
    // without is merely too small to tell from 0.
    if (significantWhole) return NumberRead::TooLarge;
    v = 0;
  } else if (ec != std::errc() || end != ascii.data() + ascii.size()) {
    return NumberRead::NotANumber;
  }
  value = v;
  return NumberRead::Valid;
}

}  // namespace vesk::equation
