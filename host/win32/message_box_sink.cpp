#include "host/win32/message_box_sink.h"

#include <windows.h>

#include "runtime/win32/wide_text.h"

namespace vesk::win32 {
void MessageBoxSink::Show(const Text& text, const Text& title, MessageIcon icon) {
  const UINT kind = icon == MessageIcon::Critical ? MB_ICONERROR : MB_ICONEXCLAMATION;
  MessageBoxW(nullptr, wide(text), wide(title), MB_OK | kind);
}
}  // namespace vesk::win32
