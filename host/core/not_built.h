// Operations whose subsystem is not built yet fail clearly, naming themselves.
#pragma once
#include "runtime/error.h"

namespace vesk {
[[noreturn]] inline void notBuilt(const char16_t* what) {
  throw Error(errors::NotImplemented, Text(what) + u" is not available in this build");
}
}  // namespace vesk
