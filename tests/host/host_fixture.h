// A host over the fakes, with shorthands for the tests of the command
// language, the plug-in table and the settings facade.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/host/fakes.h"

namespace vesk::fakes {

class HostTest : public ::testing::Test {
 protected:
  HostTest() { host.Settings = &store; }

  // An instance as a finished load leaves it in the table; its calls are
  // journalled under `instance`.
  std::shared_ptr<FakePlugin> add(const std::string& instance, int32_t window = 0) {
    auto plugin = std::make_shared<FakePlugin>(instance, journal);
    host.Plugins.push_back({fromUtf8(instance), plugin, window, host.nextSerial()});
    return plugin;
  }
  // A class the platform can create; every object is journalled as `journalName`.
  void offer(const std::string& progId, const std::string& journalName,
             std::function<void(FakePlugin&)> setup = nullptr) {
    platform.classes[fromUtf8(progId)] = [this, journalName, setup]() {
      auto p = std::make_shared<FakePlugin>(journalName, journal);
      if (setup) setup(*p);
      return PluginRef(p);
    };
  }
  void reg(const std::string& owner, const std::string& word) {
    host.RegisterBang(fromUtf8(owner), fromUtf8(word));
  }
  void run(const std::string& line) { host.Execute(fromUtf8(line)); }
  // Runs `line` and returns the number of the error it ended with (0: none).
  int32_t failing(const std::string& line) {
    try {
      run(line);
    } catch (const Error& e) {
      return e.number();
    }
    return 0;
  }
  int32_t load(const std::string& name, const std::string& module) {
    Text n = fromUtf8(name);
    return host.LoadPlugin(n, fromUtf8(module));
  }
  // The journal so far, which is then emptied.
  Journal take() {
    Journal j;
    j.swap(journal);
    return j;
  }
  // The lines of the journal so far that start with `prefix`; the journal is
  // then emptied.
  Journal taken(const std::string& prefix) {
    Journal lines;
    for (const std::string& line : take())
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> kept() const {
    std::vector<std::string> r;
    for (const Text& t : host.LogBuffer) r.push_back(toUtf8(t));
    return r;
  }

  Journal journal;
  FakePlatform platform{journal};
  FakeSettings store{&journal};
  Host host{platform};
};

}  // namespace vesk::fakes
