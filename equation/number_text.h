// Reading the number texts of an equation. The decimal point is "." whatever
// the user's locale: "3.14" must never read as 314.
#pragma once
#include "equation/tokens.h"

namespace vesk::equation {

// Digits with at most one "." and at least one digit read as their value;
// anything else ('1.2.3', '.') is not a number. A text beyond the double range
// is TooLarge; one too small for it reads as 0 or a subnormal.
NumberRead readNumberText(TextView text, double& value);

}  // namespace vesk::equation
