// Where a running module lies on disk.
#pragma once
#include "runtime/text.h"

namespace vesk {

// The full path of the module (executable or DLL) that holds `address`; the
// executable's for null.
Text modulePath(const void* address = nullptr);
// The same without its file name and without a trailing "\".
Text moduleFolder(const void* address = nullptr);

}  // namespace vesk
