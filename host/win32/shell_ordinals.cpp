/*
 * Looks up each shell function by number at the moment of the call and invokes it only if found,
 * so callers get no sign of a skipped call.
 */
#include "host/win32/shell_ordinals.h"

namespace vesk::win32 {

namespace {
// The libraries stay loaded for the life of the process.
template <class Fn>
Fn byOrdinal(const char* library, WORD ordinal) {
  // Repeated calls only raise the module's reference count; nothing here releases it, so the
  // returned pointer stays valid.
  HMODULE module = LoadLibraryA(library);
  FARPROC f = module ? GetProcAddress(module, MAKEINTRESOURCEA(ordinal)) : nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(f));
}
}  // namespace

void ShellDocument118(BOOL on) {
  using Fn = BOOL(WINAPI*)(BOOL);
  if (auto f = byOrdinal<Fn>("shdocvw.dll", 118)) f(on);
}

void RegisterShellHookWindow(HWND hwnd, DWORD how) {
  using Fn = BOOL(WINAPI*)(HWND, DWORD);
  if (auto f = byOrdinal<Fn>("shell32.dll", 181)) f(hwnd, how);
}

void ShutdownDialog(HWND owner) {
  using Fn = void(WINAPI*)(HWND);
  if (auto f = byOrdinal<Fn>("shell32.dll", 60)) f(owner);
}

}  // namespace vesk::win32
