// The one text type of the system: UTF-16, as BSTRs carry it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

using Text = std::u16string;
using TextView = std::u16string_view;

// Letter case as the host compares names: ASCII and the Latin-1 letters.
char16_t lowerChar(char16_t c);
char16_t upperChar(char16_t c);
Text lower(TextView s);
Text upper(TextView s);
bool equalsNoCase(TextView a, TextView b);

// Decimal forms: no separators, no leading zeros, "-" before negatives.
Text decimal(int64_t n);

// Conversions for tests, tools and diagnostics (UTF-8 on the outside).
Text fromUtf8(std::string_view s);
std::string toUtf8(TextView s);

// u"..." literals in tests read better with this.
inline Text T(const char* s) { return fromUtf8(s); }

}  // namespace vesk
