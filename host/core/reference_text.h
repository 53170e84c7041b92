// The working text of a variable expansion: where its "$" signs stand, the
// part of it that decides the rest of the expansion, and one pass's
// replacement of a reference.
#pragma once
#include <cstddef>

#include "runtime/text.h"

namespace vesk {

// The position of the first "$" at or after `from`, or npos.
size_t nextDollar(const Text& text, size_t from);

// The text from its first "$" to its last, both included; empty when it holds
// fewer than two. Every occurrence that a pass replaces starts and ends with
// a "$", and every scan starts at the first one, so what stands before the
// first "$" and behind the last is only carried along: this part alone (with
// the settings) decides how the expansion goes on.
TextView decidingPart(const Text& text);

// Every occurrence of "$name$" in `text` by `value`, left to right without
// overlapping (a name holds no "$"); the position of the first, npos when
// there is none. Throws Error 7 when the result would be longer than both
// LongestText and `text`.
size_t replaceReference(Text& text, const Text& name, const Text& value);

}  // namespace vesk
