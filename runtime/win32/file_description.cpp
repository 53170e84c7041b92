#include "runtime/win32/file_description.h"

#include <windows.h>

#include <vector>

#include "runtime/win32/module_path.h"
#include "runtime/win32/wide_text.h"

namespace vesk::win32 {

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

}  // namespace vesk::win32
