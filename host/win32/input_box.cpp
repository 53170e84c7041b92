#include "host/win32/input_box.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "runtime/win32/wide_text.h"

namespace vesk::win32 {

namespace {

constexpr WORD PromptId = 100;
constexpr WORD EditId = 101;

// An in-memory dialog template (DLGTEMPLATE and its DLGITEMTEMPLATEs): WORD
// aligned texts, DWORD aligned items.
class DialogTemplate {
 public:
  // The fields must keep DLGTEMPLATE's binary order, and items must equal the number of item()
  // calls that follow. Point size and font belong here only because the style includes DS_SETFONT.
  void header(DWORD style, short cx, short cy, WORD items, const wchar_t* font, WORD pointSize) {
    dword(style);
    dword(0);  // extended style
    word(items);
    word(0), word(0), word(WORD(cx)), word(WORD(cy));
    word(0);  // no menu
    word(0);  // the standard dialog class
    word(0);  // no caption: it is set at initialisation
    word(pointSize);
    text(font);
  }
  // Zero bytes first bring the item to a DWORD boundary. InputBox's header ends at byte 52 and
  // needs none; its first item ends at 78, so two bytes put the second at 80.
  void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const wchar_t* caption) {
    while (bytes_.size() % 4) bytes_.push_back(0);
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    word(WORD(x)), word(WORD(y)), word(WORD(cx)), word(WORD(cy));
    word(id);
    // 0xFFFF says that a predefined class atom follows instead of a class name.
    word(0xFFFF), word(atom);
    text(caption);
    word(0);  // no creation data
  }
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void word(WORD w) { bytes_.push_back(BYTE(w)), bytes_.push_back(BYTE(w >> 8)); }
  void dword(DWORD d) { word(WORD(d)), word(WORD(d >> 16)); }
  void text(const wchar_t* s) {
    // The loop tests after writing, so the closing zero is stored too and an empty text still
    // takes one word.
    do word(WORD(*s)); while (*s++);
  }
  // DialogBoxIndirect wants the template DWORD aligned: vector storage is.
  std::vector<BYTE> bytes_;
};

constexpr WORD ButtonAtom = 0x80, EditAtom = 0x81, StaticAtom = 0x82;

// The references stay valid because the dialog is modal: InputBox does not return before it
// closes.
struct Prompt {
  const Text& prompt;
  const Text& title;
  const Text& defaultText;
  Text answer;
};

INT_PTR CALLBACK promptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* p = reinterpret_cast<Prompt*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetWindowTextW(dialog, wide(p->title));
      SetDlgItemTextW(dialog, PromptId, wide(p->prompt));
      SetDlgItemTextW(dialog, EditId, wide(p->defaultText));
      SendDlgItemMessageW(dialog, EditId, EM_SETSEL, 0, -1);
      SetForegroundWindow(dialog);
      SetFocus(GetDlgItem(dialog, EditId));
      return FALSE;  // focus set here
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* p = reinterpret_cast<Prompt*>(GetWindowLongPtrW(dialog, DWLP_USER));
        HWND edit = GetDlgItem(dialog, EditId);
        std::vector<wchar_t> buffer(size_t(GetWindowTextLengthW(edit)) + 1);
        int n = GetWindowTextW(edit, buffer.data(), int(buffer.size()));
        p->answer = fromWide(buffer.data(), size_t(n));
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

Text InputBox(const Text& prompt, const Text& title, const Text& defaultText) {
  DialogTemplate t;
  t.header(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 240, 76, 4,
           L"MS Shell Dlg", 8);
  t.item(SS_LEFT | SS_NOPREFIX, 7, 7, 170, 40, PromptId, StaticAtom, L"");
  t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 183, 7, 50, 14, IDOK, ButtonAtom, L"OK");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 183, 25, 50, 14, IDCANCEL, ButtonAtom, L"Cancel");
  t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 55, 226, 14, EditId, EditAtom, L"");
  Prompt p{prompt, title, defaultText, Text()};
  INT_PTR r = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), GetActiveWindow(), promptProc,
                                      reinterpret_cast<LPARAM>(&p));
  // A dialog that could not be created returns 0 or -1, which also ends as an empty text.
  return r == IDOK ? p.answer : Text();
}

}  // namespace vesk::win32
