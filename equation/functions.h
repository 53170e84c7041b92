// The equation's function table: 44 function tokens, each with its value for
// the first (x) and last (y) argument between its brackets and the way the
// angle mode applies to it.
#pragma once
#include <cstdint>

#include "runtime/text.h"

namespace vesk::equation {

// Written as decimal literals, not the exact ratios: results in degrees carry
// their small offsets (cos(90) is about -6.03E-13), and equations rely on them.
inline constexpr double DegToRad = 0.01745329251995;
inline constexpr double RadToDeg = 57.2957795131;

inline constexpr int16_t NoFunction = -1;

// The row whose token equals `token` ("sin(" ...), the first such row of the
// table; NoFunction for a token the table does not hold.
int16_t functionRow(TextView token);

// The row's value. Throws vesk::Error 6 or 11 for "mod(" as the integer
// operations do; every other row follows IEEE arithmetic without an error.
double callFunction(int16_t row, double x, double y, bool degrees);

// The token of a row, for tests and messages.
TextView functionToken(int16_t row);
int16_t functionCount();

}  // namespace vesk::equation
