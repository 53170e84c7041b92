// What the integration tests need to drive the real vesk.exe from outside: a
// scratch folder with its settings file, the host process, the fixtures'
// journal, message boxes and prompts, and a late-bound client of vesk.CServer.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

#include "tests/support/bin_folder.h"

namespace vesk::wine {

// How long a test waits for a sign from the host before it gives up.
constexpr DWORD Patience = 20000;

// Polls `ready` until it holds or `ms` pass.
template <class F>
bool waitUntil(F&& ready, DWORD ms = Patience) {
  const DWORD start = GetTickCount();
  while (!ready()) {
    if (GetTickCount() - start > ms) return false;
    Sleep(20);
  }
  return true;
}

// A fresh folder under %TEMP%, removed with its files at the end.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  const std::string& path() const { return path_; }
  std::string write(const std::string& name, const std::string& content) const;  // returns the full path

 private:
  std::string path_;
};

// The fixtures' journal file: one line per call they received.
class Journal {
 public:
  explicit Journal(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  std::vector<std::string> lines() const;
  size_t count(const std::string& line) const;
  bool has(const std::string& line) const { return count(line) > 0; }
  bool waitFor(const std::string& line, size_t times = 1, DWORD ms = Patience) const;
  // Position of the first `line` at or after `from`; npos when absent.
  size_t find(const std::string& line, size_t from = 0) const;
  std::string dump() const;

 private:
  std::string path_;
};

// vesk.exe (or a copy elsewhere) started with an argument text and the
// journal in its environment. A host left running by an earlier test is ended
// first, unless the test starts a copy `alongside` on purpose. Still running at
// the end, the host is ended as the session's end would end it; only as the
// last resort by force: under Wine a host killed without taking back its class
// objects leaves them registered, and no later host is reached by clients.
class HostProcess {
 public:
  HostProcess(const std::string& exe, const std::string& arguments, const Journal& journal, bool alongside = false);
  ~HostProcess();
  bool started() const { return process_ != nullptr; }
  DWORD id() const { return id_; }
  HANDLE handle() const { return process_; }
  bool waitExit(DWORD ms = Patience);
  bool running() const;
  DWORD exitCode() const;
  void end();

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

// A message box or dialog (class "#32770") shown by another process.
struct Dialog {
  HWND hwnd = nullptr;
  std::string title;
  std::string text;                  // the text of its first Static with text
  std::vector<std::string> buttons;  // without "&"
  bool hasIcon = false;              // the icon static of a message box
  HICON icon = nullptr;
  HWND iconWindow = nullptr;
  explicit operator bool() const { return hwnd != nullptr; }
  // True when the box shows the system's icon `id` (IDI_HAND, ...), compared
  // by its pixels: icon handles are the showing process's own.
  bool showsIcon(LPCTSTR id) const;
  bool press(const std::string& button) const;
  bool type(const std::string& text) const;  // into its edit field
};
// Only the windows of process `pid` count (any process for 0): tests that run
// beside these ones show boxes of their own.
Dialog waitForDialog(const std::string& title, DWORD pid, DWORD ms = Patience);
bool dialogShown(const std::string& title, DWORD pid);

// Runs a VBScript with Wine's cscript and returns the lines it echoed.
std::vector<std::string> runScript(const Scratch& scratch, const std::string& script);

// The host's hidden window, or null.
HWND hookWindow();

// A call's HRESULT and what its error info said (the exception's scode and
// description).
struct Failure {
  HRESULT hr = S_OK;
  HRESULT scode = S_OK;
  std::string description;
};

// vesk.CServer through IDispatch, as a script would call it. Every call waits
// for the host's loop (up to ~100 ms each).
class Client {
 public:
  Client();
  ~Client();
  explicit operator bool() const { return dispatch_ != nullptr; }
  HRESULT call(const wchar_t* name, std::vector<VARIANT> args, VARIANT* result = nullptr,
               EXCEPINFO* failure = nullptr);
  // The same call, its result dropped, and its error info read and freed.
  Failure failure(const wchar_t* name, std::vector<VARIANT> args);
  HRESULT Execute(const std::string& line);
  std::string GetKey(const std::string& section, const std::string& key);
  long RegisterComponent(const std::string& file, long function);
  std::string Version();

 private:
  IDispatch* dispatch_ = nullptr;
};

// VARIANT helpers for Client::call.
VARIANT text(const std::string& s);  // a BSTR the call frees
VARIANT number(long n);
std::string narrow(const wchar_t* s);

}  // namespace vesk::wine
