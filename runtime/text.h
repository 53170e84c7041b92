// The one text type of the system: UTF-16, as BSTRs carry it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

using Text = std::u16string;
using TextView = std::u16string_view;

// The longest text the system builds by repeated replacement: 16,777,216
// characters (32 MB), far beyond any setting or expression, well within what
// a 32-bit process can hold twice. Work that would go past it is refused with
// an error, never handed back cut short.
constexpr size_t LongestText = size_t{1} << 24;

// Letter case: the Unicode simple case mappings of every code point (one
// character to one character, as Windows' own lower- and upper-casing does),
// from the table generated at build time, so every build gives the same.
// Characters without a case map to themselves. A mapping never changes a
// character's length in UTF-16, so lower and upper keep the text's length.
char32_t lowerCase(char32_t c) noexcept;
char32_t upperCase(char32_t c) noexcept;
// The fold of one character for comparisons without regard to case: its
// lower-case form, so that "equal without regard to case" is "equal after
// lower-casing" ('Ω' and 'ω', 'Œ' and 'œ' are equal; 'ſ' and 's', 'ı' and 'i'
// are not: neither lower-cases to the other).
inline char32_t foldCase(char32_t c) noexcept { return lowerCase(c); }

// The code point at `at` (a surrogate pair is one; a lone surrogate stands
// for itself); `at` moves past it.
char32_t nextCodePoint(TextView s, size_t& at) noexcept;

Text lower(TextView s);
Text upper(TextView s);
bool equalsNoCase(TextView a, TextView b) noexcept;

// Decimal forms: no separators, no leading zeros, "-" before negatives.
Text decimal(int64_t n);

// Conversions for tests, tools and diagnostics (UTF-8 on the outside).
Text fromUtf8(std::string_view s);
std::string toUtf8(TextView s);

// u"..." literals in tests read better with this.
inline Text T(const char* s) { return fromUtf8(s); }

}  // namespace vesk
