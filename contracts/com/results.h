// What a COM method hands back, checked the same way by every class: a null
// out-pointer is E_POINTER with a description, and a text that cannot be
// allocated is "out of memory". Both throw, for comEdge to hand out.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "contracts/com/holders.h"
#include "runtime/error.h"

namespace vesk::com {

// The slot behind a parameter pointer; throws when the caller gave none.
template <class P>
P& deref(P* pointer) {
  if (!pointer) throw Error(int32_t(E_POINTER), u"Invalid pointer");
  return *pointer;
}

// A new BSTR for a result; a null BSTR stands for empty text, so only a
// failure with something to hold is out of memory.
inline BSTR textResult(TextView text) {
  BSTR b = allocBstr(text);
  if (!b && !text.empty()) throw standardError(errors::OutOfMemory);
  return b;
}

}  // namespace vesk::com
