/*
 * Reads facts about the running process from Windows: its arguments, its location and whether
 * another copy holds the shared mutex.
 */
#include "host/win32/app_facts.h"

#include <windows.h>

#include <vector>

namespace vesk::win32 {

// Skips the program name, quoted or not, then the blanks: "C:\a b\x.exe" /s yields /s.
Text CommandArguments(const char16_t* p) {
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

Text CommandArguments() { return CommandArguments(reinterpret_cast<const char16_t*>(GetCommandLineW())); }

Text ExecutablePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    // A result equal to the buffer size means the path was cut off, so the buffer doubles.
    if (n < buffer.size()) return Text(reinterpret_cast<const char16_t*>(buffer.data()), n);
    buffer.resize(buffer.size() * 2);
  }
}

Text ExecutableFolder() {
  const Text path = ExecutablePath();
  const auto cut = path.rfind(u'\\');
  return cut == Text::npos ? Text() : path.substr(0, cut);
}

bool AnotherCopyRuns() {
  // No "Local\" prefix: the name must work on the 9x family as well.
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "vesk.shell.single-instance");
  // The handle stays open, keeping the name in existence for later copies to find.
  return mutex && GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace vesk::win32
