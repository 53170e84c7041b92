#include "host/core/reference_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/error.h"

namespace vesk {

// Every pass scans the whole working text, so the search runs over its bytes
// with memchr; a byte that is only half of another character is passed over.
size_t nextDollar(const Text& text, size_t from) {
  const char* bytes = reinterpret_cast<const char*>(text.data());
  const size_t end = text.size() * sizeof(char16_t);
  for (size_t at = from * sizeof(char16_t); at < end;) {
    const void* hit = std::memchr(bytes + at, '$', end - at);
    if (!hit) break;
    const size_t index = (static_cast<const char*>(hit) - bytes) / sizeof(char16_t);
    if (text[index] == u'$') return index;
    at = (index + 1) * sizeof(char16_t);
  }
  return Text::npos;
}

TextView decidingPart(const Text& text) {
  const size_t first = text.find(u'$');
  const size_t last = text.rfind(u'$');
  if (first == Text::npos || first == last) return {};
  return TextView(text).substr(first, last - first + 1);
}

namespace {

bool sameName(const char16_t* at, TextView name) {
  for (char16_t c : name)
    if (*at++ != c) return false;
  return true;
}

}  // namespace

size_t replaceReference(Text& text, const Text& name, const Text& value) {
  // A name holds no "$", so an occurrence is two signs in a row with exactly
  // the name between them; the next one starts behind its closing sign.
  std::vector<size_t> found;
  size_t open = nextDollar(text, 0);
  for (size_t close; open != Text::npos && (close = nextDollar(text, open + 1)) != Text::npos;) {
    if (close - open - 1 == name.size() && sameName(text.data() + open + 1, name)) {
      found.push_back(open);
      open = nextDollar(text, close + 1);
    } else {
      open = close;
    }
  }
  if (found.empty()) return Text::npos;

  const size_t reference = name.size() + 2;
  const size_t kept = text.size() - found.size() * reference;
  // Divided rather than multiplied: the product may not fit a 32-bit size.
  const size_t limit = std::max(LongestText, text.size());
  if (value.size() > (limit - kept) / found.size()) throw standardError(errors::OutOfMemory);

  Text result;
  result.reserve(kept + found.size() * value.size());
  size_t from = 0;
  for (size_t at : found) {
    result.append(text, from, at - from).append(value);
    from = at + reference;
  }
  result.append(text, from);
  text = std::move(result);
  return found.front();
}

}  // namespace vesk
