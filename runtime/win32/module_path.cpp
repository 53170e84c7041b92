#include "runtime/win32/module_path.h"

#include <windows.h>

#include <vector>

#include "runtime/win32/wide_text.h"

namespace vesk {

Text modulePath(const void* address) {
  HMODULE module = nullptr;
  if (address)
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(module, buffer.data(), DWORD(buffer.size()));
    if (n < buffer.size()) return fromWide(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

Text moduleFolder(const void* address) {
  const Text path = modulePath(address);
  const auto cut = path.rfind(u'\\');
  return cut == Text::npos ? Text() : path.substr(0, cut);
}

}  // namespace vesk
