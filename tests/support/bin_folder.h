// Where the built binaries lie side by side (vesk.exe, the fixture modules,
// the tools and the tests themselves), with a trailing "\".
#pragma once
#include <windows.h>

#include <string>

namespace vesk::testing {
inline std::wstring binFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p = path;
  return p.substr(0, p.rfind(L'\\') + 1);
}
}  // namespace vesk::testing
