#include "host/win32/app_facts.h"

#include <windows.h>

#include <vector>

#include "contracts/vesk_contract.h"
#include "runtime/win32/module_path.h"
#include "runtime/wide_text.h"

namespace vesk::win32 {

Text commandArguments(const char16_t* p) {
  if (*p == u'"') {
    ++p;
    while (*p && *p != u'"') ++p;
    if (*p) ++p;
  } else {
    while (*p && *p != u' ' && *p != u'\t') ++p;
  }
  while (*p == u' ' || *p == u'\t') ++p;
  return Text(p);
}

Text commandArguments() { return commandArguments(fromWide(GetCommandLineW()).c_str()); }

Text fileDescription() {
  const Text path = modulePath();
  const wchar_t* file = wide(path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) return Text();
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(file, 0, size, block.data())) return Text();
  // The first language and code page of the block name its texts.
  const WORD* language = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", (void**)&language, &length) || length < 4)
    return Text();
  wchar_t query[64];
  wsprintfW(query, L"\\StringFileInfo\\%04x%04x\\FileDescription", language[0], language[1]);
  const wchar_t* text = nullptr;
  if (!VerQueryValueW(block.data(), query, (void**)&text, &length) || !text) return Text();
  Text description = fromWide(text, length);
  while (!description.empty() && description.back() == u'\0') description.pop_back();
  return description;
}

bool anotherCopyRuns() {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, contract::SingleInstanceMutex);
  return mutex && GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace vesk::win32
