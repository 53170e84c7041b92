// Fakes of the host's outside world for native tests: a settings store over a
// map, scriptable plug-ins that record every call, and a platform that records
// what the host asked of Windows.
#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/host.h"

namespace vesk::fakes {

// Every call any fake receives, in order, as readable UTF-8 lines.
using Journal = std::vector<std::string>;

class FakeSettings : public SettingsStore {
 public:
  explicit FakeSettings(Journal* journal = nullptr) : journal_(journal) {}
  // section -> key -> value; section order is insertion order via `order`.
  std::map<Text, std::map<Text, Text>> values;
  std::vector<Text> order;
  int32_t failNumber = 0;  // when not 0, every call fails with this number
  std::vector<Text> failingSections;  // reads of their keys fail
  int reads = 0;

  void set(const Text& s, const Text& k, const Text& v) {
    if (!values.count(s)) order.push_back(s);
    values[s][k] = v;
  }
  void InitSettings(Text& command) override { note("InitSettings " + toUtf8(command)); }
  void SetKey(const Text& s, const Text& k, const Text& v) override {
    note("SetKey " + toUtf8(s) + "|" + toUtf8(k) + "|" + toUtf8(v));
    set(s, k, v);
  }
  std::function<void(const Text& section, const Text& key)> onGetKey;  // may throw

  Text GetKey(const Text& s, const Text& k) override {
    ++reads;
    fail();
    for (const Text& f : failingSections)
      if (f == s) throw Error(errors::InvalidArgument, u"unreadable section", u"settings");
    if (onGetKey) onGetKey(s, k);
    auto si = values.find(s);
    if (si == values.end()) return Text();
    auto ki = si->second.find(k);
    return ki == si->second.end() ? Text() : ki->second;
  }
  void DelKey(const Text& s, Text& k) override { note("DelKey " + toUtf8(s) + "|" + toUtf8(k)); values[s].erase(k); }
  void DelSection(const Text& s) override { note("DelSection " + toUtf8(s)); values.erase(s); }
  void CreateSection(const Text& s) override { note("CreateSection " + toUtf8(s)); values[s]; }
  std::vector<Text> GetSections() override {
    fail();
    std::vector<Text> r;
    for (auto& s : order) if (values.count(s)) r.push_back(s);
    return r;
  }
  std::vector<Text> GetKeys(const Text& s) override {
    fail();
    std::vector<Text> r;
    for (auto& [k, v] : values[s]) r.push_back(k);
    return r;
  }

 private:
  void note(const std::string& line) { fail(); if (journal_) journal_->push_back(line); }
  void fail() { if (failNumber) throw Error(failNumber, u"settings failure", u"settings"); }
  Journal* journal_;
};

// A plug-in whose calls are recorded as "<name>.Start", "<name>.Bang <word>|<args>",
// "<name>.Stop", "<name>.Release" and "<name>.<property>"; each call can run a
// script first. A property reads `texts` (PluginName defaults to the name), or
// what `onProperty` answers for it.
class FakePlugin : public PluginObject {
 public:
  FakePlugin(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
  ~FakePlugin() override { journal_.push_back(name_ + ".Release"); }
  std::function<int32_t(Text&)> onStart;
  std::function<void(const Text&, const Text&)> onBang;
  std::function<void()> onStop;
  std::map<std::string, Text> texts;  // "PluginName", "Copyright", "Version", "Description"
  std::function<Text(const std::string&)> onProperty;

  int32_t StartPlugin(Text& name) override {
    journal_.push_back(name_ + ".Start " + toUtf8(name));
    return onStart ? onStart(name) : 0;
  }
  void StopPlugin() override {
    journal_.push_back(name_ + ".Stop");
    if (onStop) onStop();
  }
  void Bang(const Text& word, const Text& args) override {
    journal_.push_back(name_ + ".Bang " + toUtf8(word) + "|" + toUtf8(args));
    if (onBang) onBang(word, args);
  }
  Text PluginName() override { return property("PluginName"); }
  Text Copyright() override { return property("Copyright"); }
  Text Version() override { return property("Version"); }
  Text Description() override { return property("Description"); }

 private:
  Text property(const std::string& which) {
    journal_.push_back(name_ + "." + which);
    if (onProperty) return onProperty(which);
    auto it = texts.find(which);
    if (it != texts.end()) return it->second;
    return which == "PluginName" ? fromUtf8(name_) : Text();
  }

  std::string name_;
  Journal& journal_;
};

// Thrown by FakePlatform::EndProcess, where the real one ends the process.
struct ProcessEnded {};

class FakePlatform : public Platform {
 public:
  explicit FakePlatform(Journal& journal) : journal_(journal) {}
  // progId -> maker of a new object; a missing progId fails with 429 until
  // registered (`registrable` maps a module text to the progIds it registers).
  std::map<Text, std::function<PluginRef()>> classes;
  std::map<Text, std::function<PluginRef()>> registrable;
  std::map<Text, int32_t> registrationStatus;  // module text -> status (default 0)
  std::vector<Text> inputAnswers;              // answers of successive prompts
  int32_t shellResult = 0;                     // 0 success, else hInstApp
  std::map<int32_t, WindowRect> windows;
  std::map<int32_t, Text> folders;             // csidl -> path
  int32_t folderOwner = 0;                     // owner window of the last folder look-up
  std::map<int32_t, uint32_t> sysColors;
  int32_t screenWidth = 1024, screenHeight = 768;
  Text programFolder = u"C:\\vesk";
  // The settings module: made by `settingsClass`; without one, creating it
  // fails with `settingsFailure` (429: not registered). A registration that
  // returns 0 makes `registrableSettings` the class.
  std::function<std::unique_ptr<SettingsStore>()> settingsClass, registrableSettings;
  int32_t settingsFailure = errors::CantCreateObject;
  std::vector<Text> bitmaps;                   // files that give a bitmap

  PluginRef CreatePlugin(const Text& progId) override {
    journal_.push_back("Create " + toUtf8(progId));
    auto it = classes.find(progId);
    if (it == classes.end()) throw standardError(errors::CantCreateObject);
    return it->second();
  }
  int32_t RegisterComponent(const Text& file, int32_t fn) override {
    journal_.push_back("Register " + toUtf8(file) + " " + std::to_string(fn));
    auto st = registrationStatus.find(file);
    int32_t status = st == registrationStatus.end() ? 0 : st->second;
    if (status == 0) {
      for (auto& [id, make] : registrable) classes[id] = make;
      if (registrableSettings) settingsClass = registrableSettings;
    }
    return status;
  }
  Text InputBox(const Text& prompt, const Text& title, const Text&) override {
    journal_.push_back("InputBox " + toUtf8(prompt) + "|" + toUtf8(title));
    if (inputAnswers.empty()) return Text();
    Text a = inputAnswers.front();
    inputAnswers.erase(inputAnswers.begin());
    return a;
  }
  int32_t ShellOpen(const Text& file, const Text& folder, int32_t show) override {
    journal_.push_back("ShellOpen " + toUtf8(file) + "|" + toUtf8(folder) + "|" + std::to_string(show));
    return shellResult;
  }
  void ShutdownDialog() override { journal_.push_back("ShutdownDialog"); }
  void ShowAbout() override { journal_.push_back("ShowAbout"); }
  // Journalled as "SetSysColors <index>=<colour> ...", in array order.
  void SetSysColors(const std::vector<int32_t>& indexes, const std::vector<uint32_t>& colors) override {
    std::string line = "SetSysColors";
    for (size_t i = 0; i < indexes.size(); ++i) {
      line += " " + std::to_string(indexes[i]) + "=" + std::to_string(colors.at(i));
      sysColors[indexes[i]] = colors[i];
    }
    journal_.push_back(line);
  }
  uint32_t GetSysColor(int32_t i) override { return sysColors[i]; }
  int32_t DesktopWindow() override { return 0x10010; }
  bool GetWindowRect(int32_t hwnd, WindowRect& r) override {
    auto it = windows.find(hwnd);
    if (hwnd == 0 || it == windows.end()) return false;
    r = it->second;
    return true;
  }
  bool GetSpecialFolder(int32_t owner, int32_t csidl, Text& path) override {
    folderOwner = owner;
    auto it = folders.find(csidl);
    if (it == folders.end()) return false;
    if (!it->second.empty()) path = it->second;
    return true;
  }
  int32_t ScreenWidth() override { return screenWidth; }
  int32_t ScreenHeight() override { return screenHeight; }
  Text ProgramFolder() override { return programFolder; }
  std::unique_ptr<SettingsStore> CreateSettings() override {
    journal_.push_back("CreateSettings");
    if (!settingsClass) throw Error(settingsFailure, u"no settings", u"settings");
    return settingsClass();
  }
  void ShowMessageBox(const Text& text, const Text& title, BoxIcon icon) override {
    journal_.push_back("Box " + toUtf8(title) + "|" + toUtf8(text) + (icon == BoxIcon::Critical ? "|critical" : ""));
  }
  void SetProcessPriority(uint32_t priorityClass) override {
    journal_.push_back("Priority " + std::to_string(priorityClass));
  }
  [[noreturn]] void EndProcess() override {
    journal_.push_back("EndProcess");
    throw ProcessEnded();
  }
  void InstallShell(const Text& name, const Text& exe) override {
    journal_.push_back("InstallShell " + toUtf8(name) + "|" + toUtf8(exe));
  }
  void MakeTransparent(int32_t hwnd, int32_t color) override {
    journal_.push_back("MakeTransparent " + std::to_string(hwnd) + " " + std::to_string(color));
  }
  bool PaintSkin(int32_t hwnd, const Text& bmp, int32_t t, int32_t b, int32_t l, int32_t r) override {
    const bool found = std::find(bitmaps.begin(), bitmaps.end(), bmp) != bitmaps.end();
    journal_.push_back("PaintSkin " + std::to_string(hwnd) + " " + toUtf8(bmp) + " " + std::to_string(t) + " " +
                       std::to_string(b) + " " + std::to_string(l) + " " + std::to_string(r) +
                       (found ? "" : " (no bitmap)"));
    return found;
  }

 private:
  Journal& journal_;
};

}  // namespace vesk::fakes
