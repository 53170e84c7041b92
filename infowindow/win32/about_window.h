// The information window frmAbout on real Windows controls: a borderless
// top-level window of the host's thread with a tree view, two report list
// views, labels and a button over its background picture.
#pragma once
#include <windows.h>

namespace vesk::about {

// "!about": creates the process's one window object on first use, loads the
// window when it is not loaded (from the host's state at that moment) and
// shows it, modeless and without an owner. A failure of loading reaches the
// caller; the window then shows what was loaded before it.
void showAbout();

// The window's keyboard handling (Enter, Escape, Tab) for a message that the
// host's own loop retrieved with PeekMessageA: true when the message was the
// window's and has been handled. Modal boxes and prompts of the thread reach
// the same handling through a message filter hook.
bool takeWindowMessage(MSG& msg);

// The window's handle while it is loaded, else null.
HWND aboutWindow();

}  // namespace vesk::about
