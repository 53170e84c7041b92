// The one-line input prompt: a modal dialog with the prompt text, an edit field
// and OK / Cancel. Its modal loop dispatches the thread's messages, so host work
// (COM calls, shell-hook events) goes on while it is open.
#pragma once
#include "runtime/text.h"

namespace vesk::win32 {
// The text typed when OK is pressed; empty text when cancelled or closed.
Text InputBox(const Text& prompt, const Text& title, const Text& defaultText);
}  // namespace vesk::win32
