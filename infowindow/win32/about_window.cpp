#include "infowindow/win32/about_window.h"

#include <commctrl.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "contracts/com/holders.h"
#include "host/core/host_state.h"
#include "infowindow/about.h"
#include "infowindow/win32/about_resources.h"
#include "runtime/try_step.h"
#include "runtime/win32/ansi_text.h"
#include "runtime/win32/file_description.h"
#include "runtime/win32/wide_text.h"

namespace vesk::about {
namespace {

constexpr wchar_t ClassName[] = L"vesk.frmAbout";
constexpr int Width = 580, Height = 502;
constexpr int TreeId = 100, SettingsId = 101, VariablesId = 102, LabelId = 200;

struct Place {
  int x, y, w, h;
};

// Places in pixels (15 twips per pixel).
constexpr Place TreePlace{10, 88, 140, 401};
constexpr Place OkPlace{416, 464, 73, 25};
constexpr Place ListPlace{160, 224, 329, 236};

enum class Size { Title, Version, Small };
struct LabelLayout {
  const wchar_t* text;
  Place place;
  Size size;
};
// lblVesk, then the labels of Control in their order.
constexpr LabelLayout VeskLabel{L"vesk", {160, 80, 209, 33}, Size::Title};
constexpr std::array<LabelLayout, 11> Labels{{
    {L"version ", {160, 112, 217, 17}, Size::Version},  // lblVersion
    {L"build", {160, 128, 217, 17}, Size::Small},       // lblBuild
    {L"", {168, 224, 321, 233}, Size::Small},           // lblDesc
    {L"Module name:", {160, 224, 107, 17}, Size::Small},
    {L"Copyright:", {160, 240, 91, 17}, Size::Small},
    {L"Version:", {160, 256, 75, 17}, Size::Small},
    {L"Description:", {160, 272, 97, 17}, Size::Small},
    {L"", {280, 224, 211, 17}, Size::Small},
    {L"", {280, 240, 211, 17}, Size::Small},
    {L"", {280, 256, 211, 17}, Size::Small},
    {L"", {280, 272, 211, 185}, Size::Small},
}};

[[noreturn]] void refused(const char16_t* what) {
  throw Error(int32_t(HRESULT_FROM_WIN32(GetLastError() ? GetLastError() : ERROR_INVALID_WINDOW_HANDLE)),
              Text(what) + u" failed in the information window");
}

LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK treeProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

// The process's one window object: the logic's state, and the controls while
// the window is loaded.
class AboutWindowObject final : public AboutControls {
 public:
  explicit AboutWindowObject(Host& host) : host_(host), form_(host, *this) {}

  bool loaded() const { return hwnd_ && IsWindow(hwnd_); }
  HWND hwnd() const { return loaded() ? hwnd_ : nullptr; }
  FrmAbout& form() { return form_; }

  void create();
  void show();
  void unload() {
    if (loaded()) DestroyWindow(hwnd_);
  }
  LRESULT windowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT treeMessage(HWND tree, UINT message, WPARAM wParam, LPARAM lParam);

  // AboutControls
  void hourglass(bool on) override {
    waiting_ = on;
    SetCursor(LoadCursorW(nullptr, on ? IDC_WAIT : IDC_ARROW));
  }
  void transparant(int32_t color) override;
  void setVisible(Control control, bool visible) override {
    ShowWindow(child(control), visible ? SW_SHOWNA : SW_HIDE);
  }
  void setText(Control control, const Text& text) override {
    if (!SetWindowTextW(child(control), wide(text))) refused(u"Setting a text");
  }
  void addNode(size_t index, const Node& node) override;
  void expand(size_t index) override {
    if (index < items_.size()) SendMessageW(child(tree_), TVM_EXPAND, TVE_EXPAND, LPARAM(items_[index]));
  }
  void clearRows(Control list) override { SendMessageW(child(list), LVM_DELETEALLITEMS, 0, 0); }
  void addRow(Control list, const Text& name, const Text& value) override;
  int32_t trackMenu(const std::vector<Text>& items) override;
  Text fileDescription() override { return win32::fileDescription(); }

 private:
  // A control of the loaded window; a window that is gone refuses.
  HWND child(HWND control) const {
    if (!loaded() || !control) refused(u"A control");
    return control;
  }
  HWND child(Control c) const {
    if (c == Control::lvwSettings) return child(settings_);
    if (c == Control::lvwVariables) return child(variables_);
    return child(labels_[size_t(c)]);
  }
  HWND createChild(const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle, const Place& p, int id);
  HWND createList(int id);
  std::optional<size_t> indexOf(HTREEITEM item) const;
  // The steps of the window's messages.
  void paintBackground(HWND window, HDC dc);
  HBRUSH labelBackground(HWND window, HDC dc, HWND label);
  void treeNotified(const NMHDR& header);
  void forgetControls();
  void releasePictures();

  Host& host_;
  FrmAbout form_;
  HWND hwnd_ = nullptr, tree_ = nullptr, ok_ = nullptr, settings_ = nullptr, variables_ = nullptr;
  HWND vesk_ = nullptr;
  std::array<HWND, Labels.size()> labels_{};
  std::vector<HTREEITEM> items_;
  com::Bitmap picture_;
  com::Brush pictureBrush_;
  std::array<com::Font, 3> fonts_;
  com::Icon bigIcon_, smallIcon_;
  bool waiting_ = false;
  bool focusTree_ = false;
};

AboutWindowObject* theObject = nullptr;
HHOOK filterHook = nullptr;
bool insideDialogMessage = false;

HINSTANCE moduleInstance() { return GetModuleHandleW(nullptr); }

// Courier New at a size in hundredths of a point, on the screen's density.
HFONT courierNew(int hundredths, bool bold) {
  const com::WindowDc screen(nullptr);
  const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
  return CreateFontW(-MulDiv(hundredths, dpi, 7200), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     FIXED_PITCH | FF_MODERN, L"Courier New");
}

bool registerWindowClass() {
  static ATOM atom = 0;
  if (atom) return true;
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = windowProc;
  c.hInstance = moduleInstance();
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  c.lpszClassName = ClassName;
  c.hIcon = HICON(LoadImageW(moduleInstance(), MAKEINTRESOURCEW(VESK_ABOUT_ICON), IMAGE_ICON, 32, 32, LR_SHARED));
  c.hIconSm = HICON(LoadImageW(moduleInstance(), MAKEINTRESOURCEW(VESK_ABOUT_ICON), IMAGE_ICON, 16, 16, LR_SHARED));
  atom = RegisterClassExW(&c);
  return atom != 0;
}

// Modal boxes and prompts run loops of their own; each asks the thread's
// message filters first, and the window takes its keyboard there.
LRESULT CALLBACK filterProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && lParam && !insideDialogMessage && theObject && theObject->loaded()) {
    MSG& msg = *reinterpret_cast<MSG*>(lParam);
    HWND window = theObject->hwnd();
    if (msg.hwnd == window || IsChild(window, msg.hwnd)) {
      insideDialogMessage = true;
      const BOOL taken = IsDialogMessageW(window, &msg);
      insideDialogMessage = false;
      if (taken) return TRUE;
    }
  }
  return CallNextHookEx(filterHook, code, wParam, lParam);
}

// --- creating and showing -------------------------------------------------

void AboutWindowObject::create() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  if (!registerWindowClass()) refused(u"Registering the window class");
  if (!filterHook) filterHook = SetWindowsHookExW(WH_MSGFILTER, filterProc, nullptr, GetCurrentThreadId());

  picture_ = com::Bitmap(HBITMAP(
      LoadImageW(moduleInstance(), MAKEINTRESOURCEW(VESK_ABOUT_PICTURE), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (picture_) pictureBrush_ = com::Brush(CreatePatternBrush(picture_.get()));
  fonts_[0] = com::Font(courierNew(2775, true));
  fonts_[1] = com::Font(courierNew(1200, false));
  fonts_[2] = com::Font(courierNew(975, false));
  bigIcon_ = com::Icon(HICON(LoadImageW(moduleInstance(), MAKEINTRESOURCEW(VESK_ABOUT_ICON), IMAGE_ICON, 32, 32, 0)));
  smallIcon_ = com::Icon(HICON(LoadImageW(moduleInstance(), MAKEINTRESOURCEW(VESK_ABOUT_ICON), IMAGE_ICON, 16, 16, 0)));

  // Centred on the screen at every load; without a border the window is its
  // client area.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - Width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - Height) / 2;
  hwnd_ = CreateWindowExW(0, ClassName, L"vesk", WS_POPUP | WS_CLIPCHILDREN, x, y, Width, Height, nullptr, nullptr,
                          moduleInstance(), this);
  if (!hwnd_) refused(u"Creating the window");
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, LPARAM(bigIcon_.get()));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, LPARAM(smallIcon_.get()));

  // Creation order is the focus order: tree, button, settings, variables.
  tree_ = createChild(WC_TREEVIEWW, L"",
                      WS_TABSTOP | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                      0, TreePlace, TreeId);
  ok_ = createChild(L"BUTTON", L"&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, OkPlace, IDOK);
  settings_ = createList(SettingsId);
  variables_ = createList(VariablesId);
  ShowWindow(variables_, SW_HIDE);
  vesk_ = createChild(L"STATIC", VeskLabel.text, SS_LEFT | SS_NOPREFIX, 0, VeskLabel.place, LabelId);
  SendMessageW(vesk_, WM_SETFONT, WPARAM(fonts_[0].get()), FALSE);
  for (size_t i = 0; i < Labels.size(); ++i) {
    labels_[i] = createChild(L"STATIC", Labels[i].text, SS_LEFT | SS_NOPREFIX, 0, Labels[i].place, LabelId + 1 + int(i));
    SendMessageW(labels_[i], WM_SETFONT, WPARAM(fonts_[size_t(Labels[i].size)].get()), FALSE);
  }
  SetWindowSubclass(tree_, treeProc, 1, DWORD_PTR(this));
  focusTree_ = true;
}

HWND AboutWindowObject::createChild(const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle,
                                    const Place& p, int id) {
  HWND h = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, p.x, p.y, p.w, p.h, hwnd_,
                           HMENU(INT_PTR(id)), moduleInstance(), nullptr);
  if (!h) refused(u"Creating a control");
  SendMessageW(h, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return h;
}

HWND AboutWindowObject::createList(int id) {
  HWND list = createChild(WC_LISTVIEWW, L"", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                          0, ListPlace, id);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  const wchar_t* titles[] = {L"Key", L"Value"};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.cx = 150;
    column.pszText = const_cast<wchar_t*>(titles[i]);
    column.iSubItem = i;
    if (SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(i), LPARAM(&column)) < 0) refused(u"Adding a column");
  }
  return list;
}

void AboutWindowObject::show() {
  if (!loaded()) return;
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  if (focusTree_) {
    focusTree_ = false;
    SetFocus(tree_);
  }
}

// --- the controls, as loading and the handlers change them ------------------

// What Server.transparant does, on the platform the host already has.
void AboutWindowObject::transparant(int32_t color) {
  host_.platform().MakeTransparent(int32_t(INT_PTR(child(hwnd_))), color);
}

void AboutWindowObject::addNode(size_t index, const Node& node) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = node.parent && *node.parent < items_.size() ? items_[*node.parent] : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM;
  insert.item.pszText = const_cast<wchar_t*>(wide(node.caption));
  insert.item.lParam = LPARAM(index);
  auto item = HTREEITEM(SendMessageW(child(tree_), TVM_INSERTITEMW, 0, LPARAM(&insert)));
  if (!item) refused(u"Adding a node");
  if (items_.size() <= index) items_.resize(index + 1);
  items_[index] = item;
}

void AboutWindowObject::addRow(Control list, const Text& name, const Text& value) {
  HWND view = child(list);
  LVITEMW row{};
  row.mask = LVIF_TEXT;
  row.iItem = int(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
  row.pszText = const_cast<wchar_t*>(wide(name));
  const int at = int(SendMessageW(view, LVM_INSERTITEMW, 0, LPARAM(&row)));
  if (at < 0) refused(u"Adding a row");
  LVITEMW cell{};
  cell.iSubItem = 1;
  cell.pszText = const_cast<wchar_t*>(wide(value));
  if (!SendMessageW(view, LVM_SETITEMTEXTW, WPARAM(at), LPARAM(&cell))) refused(u"Setting a value");
}

int32_t AboutWindowObject::trackMenu(const std::vector<Text>& items) {
  HWND owner = child(hwnd_);
  com::Menu menu(CreatePopupMenu());
  if (!menu) refused(u"Creating a menu");
  UINT_PTR id = 0;
  // Position 0 by command names no item (no identifier is 0): each item goes
  // to the end.
  for (const Text& item : items) InsertMenuA(menu.get(), 0, 0, ++id, win32::toAnsi(item).c_str());
  POINT at{};
  GetCursorPos(&at);
  const RECT ignored{};
  return int32_t(TrackPopupMenu(menu.get(), TPM_RETURNCMD, at.x, at.y, 0, owner, &ignored));
}

std::optional<size_t> AboutWindowObject::indexOf(HTREEITEM item) const {
  if (!item) return std::nullopt;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == item) return i;
  return std::nullopt;
}

// --- messages -------------------------------------------------------------

void AboutWindowObject::paintBackground(HWND window, HDC dc) {
  RECT all;
  GetClientRect(window, &all);
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  if (!picture_) return;
  const com::MemoryDc memory(CreateCompatibleDC(dc));
  const com::Selection selected(memory.get(), picture_.get());
  if (memory) BitBlt(dc, 0, 0, Width, Height, memory.get(), 0, 0, SRCCOPY);
}

// Labels are see-through: their background is the picture under them.
HBRUSH AboutWindowObject::labelBackground(HWND window, HDC dc, HWND label) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  if (!pictureBrush_) return HBRUSH(GetStockObject(WHITE_BRUSH));
  POINT origin{0, 0};
  MapWindowPoints(label, window, &origin, 1);
  SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
  return pictureBrush_.get();
}

// A node chosen with the keyboard shows its page as a click does.
void AboutWindowObject::treeNotified(const NMHDR& header) {
  if (header.hwndFrom != tree_ || header.code != TVN_SELCHANGEDW) return;
  const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
  if (change.action != TVC_BYKEYBOARD) return;
  if (const std::optional<size_t> node = indexOf(change.itemNew.hItem)) tryStep([&] { form_.NodeClick(*node); });
}

// The window and its controls go with their content; the object stays.
void AboutWindowObject::forgetControls() {
  hwnd_ = tree_ = ok_ = settings_ = variables_ = vesk_ = nullptr;
  labels_.fill(nullptr);
  items_.clear();
  waiting_ = false;
}

// Once the last control is gone, nothing draws with the pictures any more.
void AboutWindowObject::releasePictures() {
  pictureBrush_.reset();
  picture_.reset();
  for (auto& f : fonts_) f.reset();
  bigIcon_.reset();
  smallIcon_.reset();
}

LRESULT AboutWindowObject::windowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      hwnd_ = hwnd;
      break;
    case WM_ERASEBKGND:
      paintBackground(hwnd, HDC(wParam));
      return 1;
    case WM_CTLCOLORSTATIC:
      return LRESULT(labelBackground(hwnd, HDC(wParam), HWND(lParam)));
    case WM_SETCURSOR:
      if (waiting_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case DM_GETDEFID:
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND:
      // cmdOk, Enter and Escape.
      if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) {
        unload();
        return 0;
      }
      break;
    case WM_NOTIFY:
      treeNotified(*reinterpret_cast<const NMHDR*>(lParam));
      break;
    case WM_DESTROY:
      forgetControls();
      break;
    case WM_NCDESTROY: {
      const LRESULT r = DefWindowProcW(hwnd, message, wParam, lParam);
      releasePictures();
      return r;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT AboutWindowObject::treeMessage(HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
  auto hit = [&](LPARAM at) -> std::optional<size_t> {
    TVHITTESTINFO test{};
    test.pt = {short(LOWORD(at)), short(HIWORD(at))};
    auto item = HTREEITEM(SendMessageW(tree, TVM_HITTEST, 0, LPARAM(&test)));
    return (test.flags & TVHT_ONITEM) ? indexOf(item) : std::nullopt;
  };
  switch (message) {
    case WM_LBUTTONDOWN: {
      // The tree takes the button's release into its own tracking; the
      // click on a node is known once it returns.
      const std::optional<size_t> node = hit(lParam);
      const LRESULT r = DefSubclassProc(tree, message, wParam, lParam);
      if (node) tryStep([&] { form_.NodeClick(*node); });
      return r;
    }
    case WM_RBUTTONDOWN:
      // Kept from the tree, whose tracking would take the release: the
      // release is the event that counts.
      return 0;
    case WM_RBUTTONUP: {
      const auto selected = indexOf(HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
      const auto under = hit(lParam);
      tryStep([&] { form_.MouseUp(2, under, selected); });
      return 0;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(tree, treeProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(tree, message, wParam, lParam);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* object = static_cast<AboutWindowObject*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(object));
  }
  auto* object = reinterpret_cast<AboutWindowObject*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!object) return DefWindowProcW(hwnd, message, wParam, lParam);
  return object->windowMessage(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK treeProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  return reinterpret_cast<AboutWindowObject*>(data)->treeMessage(tree, message, wParam, lParam);
}

}  // namespace

void showAbout() {
  if (!theObject) theObject = new AboutWindowObject(hostState());  // lives as long as the process
  AboutWindowObject& window = *theObject;
  if (!window.loaded()) {
    try {
      window.create();
    } catch (...) {
      window.unload();  // a window without all its controls is not kept
      throw;
    }
    try {
      window.form().Load();
    } catch (...) {
      window.show();
      throw;
    }
  }
  window.show();
}

bool takeWindowMessage(MSG& msg) {
  if (!theObject || !theObject->loaded() || insideDialogMessage) return false;
  HWND window = theObject->hwnd();
  if (msg.hwnd != window && !IsChild(window, msg.hwnd)) return false;
  insideDialogMessage = true;
  const BOOL taken = IsDialogMessageA(window, &msg);
  insideDialogMessage = false;
  return taken != FALSE;
}

HWND aboutWindow() { return theObject ? theObject->hwnd() : nullptr; }

}  // namespace vesk::about
