#include "tests/wine/harness.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "contracts/com/errors.h"
#include "contracts/com/holders.h"
#include "runtime/win32/wide_text.h"
#include "tests/support/dialogs.h"

namespace vesk::wine {

Scratch::Scratch() {
  static int serial = 0;
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  // The process id separates test programs running side by side, the counter separates folders
  // within one: process 40 makes vesk-40-1, then vesk-40-2.
  path_ = std::string(temp) + "vesk-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
  CreateDirectoryA(path_.c_str(), nullptr);
}

Scratch::~Scratch() {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      // Skipping directories also passes over the "." and ".." entries. RemoveDirectoryA below
      // removes only an empty folder, so the files have to go first.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((path_ + "\\" + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(path_.c_str());
}

std::string Scratch::write(const std::string& name, const std::string& content) const {
  const std::string file = path_ + "\\" + name;
  // Binary mode keeps the bytes as given, without turning \n into \r\n. The temporary stream
  // closes at the end of this statement, so the file is complete before its path is handed out.
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

std::vector<std::string> Journal::lines() const {
  std::vector<std::string> out;
  // The share flags let the file be read while another process holds it open for writing. A file
  // that does not exist yet reads as no lines, so polling may begin before the first entry.
  HANDLE f = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return out;
  std::string all;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(f, buffer, sizeof buffer, &n, nullptr) && n > 0) all.append(buffer, n);
  CloseHandle(f);
  std::istringstream in(all);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  // A line still being written has no end yet.
  if (!all.empty() && all.back() != '\n' && !out.empty()) out.pop_back();
  return out;
}

size_t Journal::count(const std::string& line) const {
  auto all = lines();
  return size_t(std::count(all.begin(), all.end(), line));
}

size_t Journal::find(const std::string& line, size_t from) const {
  auto all = lines();
  for (size_t i = from; i < all.size(); ++i)
    if (all[i] == line) return i;
  return std::string::npos;
}

// Counts over the whole journal, not from the moment of the call: to wait for a second occurrence,
// pass 2 for `times`.
bool Journal::waitFor(const std::string& line, size_t times, DWORD ms) const {
  return waitUntil([&] { return count(line) >= times; }, ms);
}

std::string Journal::dump() const {
  std::string out = "journal:\n";
  for (auto& l : lines()) out += "  " + l + "\n";
  return out;
}

namespace {

BOOL CALLBACK closeBoxOf(HWND w, LPARAM pid) {
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  char cls[16] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (owner == DWORD(pid) && std::string(cls) == "#32770" && IsWindowVisible(w)) {
    // Posted rather than sent, so a box whose thread is busy cannot block this one.
    PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
    PostMessageA(w, WM_CLOSE, 0, 0);
  }
  return TRUE;
}

// Closes the boxes of `pid` and tells its hidden window that the session ends.
void askToEnd(DWORD pid) {
  EnumWindows(closeBoxOf, LPARAM(pid));
  // Each search continues after the window found last, so the loop reaches all matches and ends on
  // null.
  for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, "frmSubclass", "vesk.subclass"));) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (pid == 0 || owner == pid) PostMessageA(w, WM_ENDSESSION, TRUE, 0);
  }
}

void endStrayHosts() {
  // Looks the window up afresh on each poll, so several leftover hosts are ended one after
  // another. The wait's result is ignored: after Patience the new host is started anyway.
  waitUntil([] {
    HWND w = hookWindow();
    if (!w) return true;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    askToEnd(pid);
    return false;
  });
}

}  // namespace

HostProcess::HostProcess(const std::string& exe, const std::string& arguments, const Journal& journal,
                         bool alongside) {
  if (!alongside) endStrayHosts();
  // The child gets a copy of this environment when it is created, so the variable must be set
  // before CreateProcessA.
  SetEnvironmentVariableA("VESK_JOURNAL", journal.path().c_str());
  std::string line = "\"" + exe + "\"";
  if (!arguments.empty()) line += " " + arguments;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    // Kept open so that the exit can be awaited and the exit code read after the process is gone.
    // If the start fails it stays null, and the methods below treat that as not running.
    process_ = pi.hProcess;
    id_ = pi.dwProcessId;
  }
}

HostProcess::~HostProcess() {
  end();
  if (process_) CloseHandle(process_);
}

bool HostProcess::waitExit(DWORD ms) { return process_ && WaitForSingleObject(process_, ms) == WAIT_OBJECT_0; }
bool HostProcess::running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

DWORD HostProcess::exitCode() const {
  // Also the answer for a process that never started, so this value alone does not prove that one
  // is running.
  DWORD code = STILL_ACTIVE;
  if (process_) GetExitCodeProcess(process_, &code);
  return code;
}

void HostProcess::end() {
  if (!running()) return;
  // The comma discards askToEnd's void result and makes !running() the condition. Asking again on
  // each poll also reaches boxes that opened since the last one.
  if (waitUntil([&] { return askToEnd(id_), !running(); }, 5000)) return;
  TerminateProcess(process_, 1);
  // TerminateProcess returns before the process is gone, hence the wait.
  WaitForSingleObject(process_, Patience);
}

namespace {

std::string windowText(HWND w) {
  char text[1024] = {};
  GetWindowTextA(w, text, sizeof text);
  return text;
}

std::string className(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

std::string withoutAmpersands(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  return s;
}

}  // namespace

Dialog waitForDialog(const std::string& title, DWORD pid, DWORD ms) {
  Dialog d;
  HWND w = nullptr;
  if (!waitUntil([&] { return (w = testing::findDialog(wideString(fromUtf8(title)).c_str(), pid)) != nullptr; }, ms)) return d;
  // A box fills its controls while it initialises: wait for its buttons.
  waitUntil([&] { return FindWindowExA(w, nullptr, "Button", nullptr) != nullptr; }, 2000);
  d.hwnd = w;
  d.title = title;
  for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const std::string cls = className(c), text = windowText(c);
    if (cls == "Button") d.buttons.push_back(withoutAmpersands(text));
    if (cls == "Static") {
      if (GetDlgCtrlID(c) == 1088 || (GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        d.icon = reinterpret_cast<HICON>(SendMessageA(c, STM_GETICON, 0, 0));
        d.hasIcon = IsWindowVisible(c) && d.icon != nullptr;
        d.iconWindow = c;
      } else if (d.text.empty() && !text.empty()) {
        d.text = text;
      }
    }
  }
  return d;
}

bool dialogShown(const std::string& title, DWORD pid) { return testing::findDialog(wideString(fromUtf8(title)).c_str(), pid) != nullptr; }

namespace {
// The 32 x 32 pixels at the top left of a device context.
std::vector<COLORREF> pixels(HDC dc, POINT at = {0, 0}) {
  std::vector<COLORREF> out;
  // Row by row, so pixel (x, y) has index y * 32 + x: (3, 2) is 67, and front() is the top left
  // corner.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) out.push_back(GetPixel(dc, at.x + x, at.y + y));
  return out;
}
}  // namespace

static bool iconMatches(HWND iconWindow, LPCTSTR id) {
  // The screen shows what the other process painted.
  HDC shown = GetDC(nullptr);
  POINT at{0, 0};
  ClientToScreen(iconWindow, &at);
  std::vector<COLORREF> seen = pixels(shown, at);
  // The same icon drawn here on the box's own background.
  HDC memory = CreateCompatibleDC(shown);
  HBITMAP canvas = CreateCompatibleBitmap(shown, 32, 32);
  HGDIOBJ old = SelectObject(memory, canvas);
  // The corner pixel stands for the box's background, so the comparison relies on the icon being
  // transparent there.
  HBRUSH background = CreateSolidBrush(seen.front());
  RECT all{0, 0, 32, 32};
  FillRect(memory, &all, background);
  DrawIconEx(memory, 0, 0, LoadIcon(nullptr, id), 32, 32, 0, nullptr, DI_NORMAL);
  std::vector<COLORREF> expected = pixels(memory);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, old);
  DeleteObject(canvas);
  DeleteObject(background);
  DeleteDC(memory);
  ReleaseDC(nullptr, shown);
  return seen == expected;
}

bool Dialog::showsIcon(LPCTSTR id) const {
  // The box may not have painted yet.
  return hasIcon && waitUntil([&] { return iconMatches(iconWindow, id); }, 1000);
}

bool Dialog::press(const std::string& button) const {
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (className(c) == "Button" && withoutAmpersands(windowText(c)) == button) {
      // Posted, so this returns before the click is handled, even if the handler opens another
      // box.
      PostMessageA(c, BM_CLICK, 0, 0);
      return true;
    }
  return false;
}

bool Dialog::type(const std::string& text) const {
  HWND edit = FindWindowExA(hwnd, nullptr, "Edit", nullptr);
  // The system copies WM_SETTEXT's string across processes, and sending waits for the answer, so
  // the text is in place before a following press.
  return edit && SendMessageA(edit, WM_SETTEXT, 0, LPARAM(text.c_str()));
}

std::vector<std::string> runScript(const Scratch& scratch, const std::string& script) {
  const std::string file = scratch.write("client.vbs", script);
  const std::string output = scratch.path() + "\\client.out";
  // The child can write to this file only if the handle is inheritable and CreateProcessA is told
  // to inherit handles.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileA(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = out;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  std::string line = "cscript.exe //nologo \"" + file + "\"";
  PROCESS_INFORMATION pi{};
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    WaitForSingleObject(pi.hProcess, Patience * 3);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  CloseHandle(out);
  return Journal(output).lines();
}

HWND hookWindow() { return FindWindowA("frmSubclass", "vesk.subclass"); }

VARIANT text(const std::string& s) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = com::allocBstr(fromUtf8(s));
  return v;
}

VARIANT number(long n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

std::string narrow(const wchar_t* s) { return toUtf8(fromWide(s)); }

Client::Client() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  CLSID clsid;
  if (SUCCEEDED(CLSIDFromProgID(L"vesk.CServer", &clsid)))
    CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&dispatch_));
}

Client::~Client() {
  // The interface must be released while COM is still initialised on this thread.
  if (dispatch_) dispatch_->Release();
  CoUninitialize();
}

HRESULT Client::call(const wchar_t* name, std::vector<VARIANT> args, VARIANT* result, EXCEPINFO* failure) {
  HRESULT hr = E_POINTER;
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  if (dispatch_ && SUCCEEDED(hr = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
    std::reverse(args.begin(), args.end());
    DISPPARAMS params{args.data(), nullptr, UINT(args.size()), 0};
    EXCEPINFO info{};
    hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, &info, nullptr);
    if (failure) *failure = info;
    else com::takeException(info);  // unread, its texts freed
  }
  for (auto& a : args) VariantClear(&a);
  return hr;
}

Failure Client::failure(const wchar_t* name, std::vector<VARIANT> args) {
  Failure f;
  EXCEPINFO info{};
  VARIANT result;
  VariantInit(&result);
  f.hr = call(name, std::move(args), &result, &info);
  f.description = toUtf8(com::takeException(info).description());
  f.scode = info.scode;
  VariantClear(&result);
  return f;
}

HRESULT Client::Execute(const std::string& line) { return call(L"Execute", {text(line)}); }

std::string Client::GetKey(const std::string& section, const std::string& key) {
  VARIANT r;
  VariantInit(&r);
  std::string out;
  if (SUCCEEDED(call(L"GetKey", {text(section), text(key)}, &r)) && r.vt == VT_BSTR) out = narrow(r.bstrVal);
  VariantClear(&r);
  return out;
}

long Client::RegisterComponent(const std::string& file, long function) {
  VARIANT r;
  VariantInit(&r);
  long out = 1;  // no status: the call itself failed
  // Converts in place, so a status returned as another numeric type is read correctly from lVal.
  if (SUCCEEDED(call(L"RegisterComponent", {text(file), number(function)}, &r)) && SUCCEEDED(VariantChangeType(&r, &r, 0, VT_I4)))
    out = r.lVal;
  VariantClear(&r);
  return out;
}

std::string Client::Version() {
  VARIANT r;
  VariantInit(&r);
  std::string out;
  if (SUCCEEDED(call(L"Version", {}, &r)) && r.vt == VT_BSTR) out = narrow(r.bstrVal);
  VariantClear(&r);
  return out;
}

}  // namespace vesk::wine
