// Text as the Windows API's wide strings hold it: the same UTF-16 units, so
// the conversions are views or plain copies. Windows builds only.
#pragma once
#include <string>

#include "runtime/text.h"

namespace vesk {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide strings are UTF-16 on Windows");

inline const wchar_t* wide(const Text& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline std::wstring wideString(TextView text) { return std::wstring(text.begin(), text.end()); }

// A null string is empty text.
inline Text fromWide(const wchar_t* text) { return text ? Text(reinterpret_cast<const char16_t*>(text)) : Text(); }
inline Text fromWide(const wchar_t* text, size_t length) {
  return Text(reinterpret_cast<const char16_t*>(text), length);
}
inline Text fromWide(std::wstring_view text) { return Text(text.begin(), text.end()); }

}  // namespace vesk
