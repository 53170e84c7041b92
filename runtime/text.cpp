/*
 * Does the letter-case and encoding work on UTF-16 text. Case changes go one code point at a time:
 * nextCodePoint joins surrogate pairs, lowerCase or upperCase answers ASCII directly and looks the
 * rest up in the generated table, and mapped writes the result back. The UTF-8 conversions carry
 * their own surrogate arithmetic. The functions share no mutable state.
 */
#include "text.h"

#include "runtime/case_table.h"

namespace vesk {

namespace {

const case_table::Delta& deltaOf(char32_t c) noexcept {
  using namespace case_table;
  // Two-stage lookup: U+03A9 is entry 41 of page PageOf[7]. The Limit test must come first, as
  // PageOf covers only code points below it.
  return c < Limit ? Deltas[Pages[PageOf[c >> 7]][c & 127]] : Deltas[0];
}

// Applies `map` to every code point of `s`; the mappings keep every
// character's length in UTF-16, so the text is rewritten in place.
template <typename Map>
Text mapped(TextView s, Map map) {
  Text r(s);
  for (size_t at = 0; at < r.size();) {
    // nextCodePoint advances `at`, so the write position is kept here.
    const size_t from = at;
    const char32_t c = map(nextCodePoint(r, at));
    if (c < 0x10000) {
      r[from] = char16_t(c);
    } else {
      // U+10428 leaves 0x428 after the subtraction, giving 0xD801 and 0xDC28.
      r[from] = char16_t(0xD800 + ((c - 0x10000) >> 10));
      r[from + 1] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return r;
}

}  // namespace

char32_t lowerCase(char32_t c) noexcept {
  if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 32 : c;
  return char32_t(int32_t(c) + deltaOf(c).lower);
}

char32_t upperCase(char32_t c) noexcept {
  if (c < 0x80) return c >= U'a' && c <= U'z' ? c - 32 : c;
  return char32_t(int32_t(c) + deltaOf(c).upper);
}

char32_t nextCodePoint(TextView s, size_t& at) noexcept {
  const char32_t c = s[at++];
  // `at` is already past the first unit, so its bound is tested before the second is read.
  if (c >= 0xD800 && c < 0xDC00 && at < s.size() && s[at] >= 0xDC00 && s[at] < 0xE000)
    return 0x10000 + ((c - 0xD800) << 10) + (s[at++] - 0xDC00);
  return c;
}

Text lower(TextView s) { return mapped(s, lowerCase); }

Text upper(TextView s) { return mapped(s, upperCase); }

bool equalsNoCase(TextView a, TextView b) noexcept {
  // Folding keeps UTF-16 length, so texts of different sizes cannot match.
  if (a.size() != b.size()) return false;
  if (a == b) return true;
  for (size_t i = 0, j = 0; i < a.size() && j < b.size();)
    if (foldCase(nextCodePoint(a, i)) != foldCase(nextCodePoint(b, j))) return false;
  return true;
}

Text decimal(int64_t n) {
  // Work on the unsigned magnitude so INT64_MIN needs no special case.
  uint64_t m = n < 0 ? 0 - uint64_t(n) : uint64_t(n);
  // The longest result, INT64_MIN, takes 20 characters: 19 digits and the sign.
  char16_t buf[24];
  int i = 24;
  // Digits come out last first, hence the backward fill; testing after the body makes zero yield
  // "0".
  do { buf[--i] = char16_t(u'0' + m % 10); m /= 10; } while (m);
  if (n < 0) buf[--i] = u'-';
  return Text(buf + i, buf + 24);
}

Text fromUtf8(std::string_view s) {
  Text r;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    uint32_t cp; int len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; len = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; len = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
    else { r += u'\uFFFD'; ++i; continue; }
    // A sequence cut off by the end of the input becomes one U+FFFD and ends the conversion, which
    // keeps the reads below in bounds.
    if (i + len > s.size()) { r += u'\uFFFD'; break; }
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      r += char16_t(0xD800 + (cp >> 10));
      r += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      r += char16_t(cp);
    }
  }
  return r;
}

std::string toUtf8(TextView s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    // The thresholds pick the shortest form: U+20AC becomes E2 82 AC.
    if (cp < 0x80) r += char(cp);
    else if (cp < 0x800) { r += char(0xC0 | (cp >> 6)); r += char(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) {
      r += char(0xE0 | (cp >> 12)); r += char(0x80 | ((cp >> 6) & 0x3F)); r += char(0x80 | (cp & 0x3F));
    } else {
      r += char(0xF0 | (cp >> 18)); r += char(0x80 | ((cp >> 12) & 0x3F));
      r += char(0x80 | ((cp >> 6) & 0x3F)); r += char(0x80 | (cp & 0x3F));
    }
  }
  return r;
}

}  // namespace vesk
