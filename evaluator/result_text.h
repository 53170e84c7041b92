// The value as the result box shows it.
#pragma once
#include "runtime/text.h"

namespace vesk {

// Up to 15 significant digits without trailing zeros and "." as the decimal
// point, whatever the locale and the C run-time: 1024 is "1024", 0.1 + 0.2 is
// "0.3", 1e20 is "1E+20", 1e-5 is "1E-05"; infinities are "INF" and "-INF",
// and every NaN is "NAN".
Text ResultText(double value);

}  // namespace vesk
