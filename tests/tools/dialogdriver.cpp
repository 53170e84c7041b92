// dialogdriver: finds a message box or prompt of another process and answers
// it.
//
//   dialogdriver <title> [--timeout <ms>] [--type <answer>] [--press <button>]
//
// Waits (default 10000 ms) for a top-level dialog (class "#32770") with
// exactly that title, then prints, in this order,
//   title=<title>
//   text=<each static text, one line each>
//   button=<each button's text without "&">
//   edit=<the edit field's text>            (prompts only)
// --type puts <answer> into the edit field; --press clicks the button whose
// text (without "&") is <button>, letter case aside, and waits for the dialog
// to close ("closed" is printed).
// Exit codes: 0 done, 1 no such dialog in time, 2 no such button or edit
// field, 3 the dialog stayed open after the press, 4 usage.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/win32/wide_text.h"
#include "tests/support/dialogs.h"

namespace {

void say(const std::wstring& key, const std::wstring& value) {
  const std::string bytes = vesk::toUtf8(vesk::fromWide(key + L"=" + value + L"\n"));
  fwrite(bytes.data(), 1, bytes.size(), stdout);
  fflush(stdout);
}

std::wstring textOf(HWND w) {
  wchar_t buffer[4096] = {};
  DWORD_PTR n = 0;
  SendMessageTimeoutW(w, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &n);
  return std::wstring(buffer, n);
}

std::wstring className(HWND w) {
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  return name;
}

std::wstring withoutAmpersand(const std::wstring& s) {
  std::wstring out;
  for (wchar_t c : s)
    if (c != L'&') out += c;
  return out;
}

std::vector<HWND> children(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    say(L"usage", L"dialogdriver <title> [--timeout <ms>] [--type <answer>] [--press <button>]");
    return 4;
  }
  const std::wstring title = argv[1];
  DWORD timeout = 10000;
  const wchar_t* answer = nullptr;
  const wchar_t* press = nullptr;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::wstring option = argv[i];
    if (option == L"--timeout") timeout = DWORD(wcstoul(argv[i + 1], nullptr, 10));
    else if (option == L"--type") answer = argv[i + 1];
    else if (option == L"--press") press = argv[i + 1];
    else return 4;
  }
  const HWND dialog = vesk::testing::waitForDialogWindow(title.c_str(), 0, timeout);
  if (!dialog) return 1;
  say(L"title", title);
  // Texts first, then buttons, then the edit field, whatever the child order.
  HWND edit = nullptr;
  std::vector<std::wstring> texts;
  std::vector<std::pair<HWND, std::wstring>> buttons;
  for (HWND c : children(dialog)) {
    const std::wstring kind = className(c);
    if (kind == L"Static") {
      const std::wstring text = textOf(c);
      if (!text.empty() && !(GetWindowLongW(c, GWL_STYLE) & SS_ICON)) texts.push_back(text);
    } else if (kind == L"Button") {
      buttons.emplace_back(c, withoutAmpersand(textOf(c)));
    } else if (kind == L"Edit") {
      edit = c;
    }
  }
  for (const auto& text : texts) say(L"text", text);
  for (const auto& button : buttons) say(L"button", button.second);
  if (edit) say(L"edit", textOf(edit));
  if (answer) {
    if (!edit) return 2;
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer), SMTO_ABORTIFHUNG, 5000, nullptr);
  }
  if (press) {
    HWND button = nullptr;
    for (const auto& [w, text] : buttons)
      if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(), -1, press, -1) == CSTR_EQUAL) button = w;
    if (!button) return 2;
    PostMessageW(button, BM_CLICK, 0, 0);
    const DWORD pressed = GetTickCount();
    while (IsWindow(dialog) && IsWindowVisible(dialog)) {
      if (GetTickCount() - pressed > timeout) return 3;
      Sleep(20);
    }
    say(L"closed", L"");
  }
  return 0;
}
