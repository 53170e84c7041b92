#include "evaluator/result_text.h"

#include <charconv>
#include <cmath>

namespace vesk {

Text ResultText(double value) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
  // std::to_chars does not go through the C run-time's printf, whose exponent
  // digits and locale differ between platforms.
  char buf[40];
  auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
  Text text;
  for (char* p = buf; p != end; ++p) text += char16_t(*p == 'e' ? 'E' : *p);
  return text;
}

}  // namespace vesk
