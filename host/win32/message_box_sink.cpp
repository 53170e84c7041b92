/*
 * Shows evaluator messages in an ownerless modal box with one button; Critical gets the error
 * icon, every other MessageIcon value the exclamation icon.
 */
#include "host/win32/message_box_sink.h"

#include <windows.h>

namespace vesk::win32 {
void MessageBoxSink::Show(const Text& text, const Text& title, MessageIcon icon) {
  const UINT kind = icon == MessageIcon::Critical ? MB_ICONERROR : MB_ICONEXCLAMATION;
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.c_str()), reinterpret_cast<const wchar_t*>(title.c_str()),
              MB_OK | kind);
}
}  // namespace vesk::win32
