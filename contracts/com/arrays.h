// Text arrays as COM passes them: one-dimensional SAFEARRAYs of BSTR.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <vector>

#include "runtime/text.h"

namespace vesk::com {

// A new array of `items` with lower bound 0 (null when out of memory).
SAFEARRAY* newTextArray(const std::vector<Text>& items);
// The upper bound of a one-dimensional array; -1 for null or empty.
LONG upperBound(SAFEARRAY* array);
// The texts at positions first..last (positions outside the array skipped).
std::vector<Text> textsOf(SAFEARRAY* array, LONG first, LONG last);

}  // namespace vesk::com
