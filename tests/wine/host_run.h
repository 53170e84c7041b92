// A test that runs the real host with a settings file of its own and talks to
// it from outside, as plug-ins' users and other programs do.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/wine/harness.h"

namespace vesk::wine {

class HostRun : public ::testing::Test {
 protected:
  // Writes `settings` as the settings file and starts bin\vesk.exe with its
  // path as the command line (the settings module reads the file it names).
  void start(const std::string& settings, const std::string& exe = binFolder() + "vesk.exe") {
    settingsFile = scratch.write("settings.ini", settings);
    host = std::make_unique<HostProcess>(exe, settingsFile, journal);
    ASSERT_TRUE(host->started());
  }
  // start(), then the wait for `sign`: by default the loading report that the
  // instance "a" gets through its "!log". Fails with the journal when the
  // sign does not come.
  ::testing::AssertionResult startLoaded(const std::string& settings,
                                         const std::string& sign = logged("a", "Loaded module probe.dll as a")) {
    start(settings);
    if (journal.waitFor(sign)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << sign << "\" in the " << journal.dump();
  }
  // Sends a command line from another process.
  HRESULT send(const std::string& line) {
    Client client;
    return client ? client.Execute(line) : E_FAIL;
  }
  // A "!log" line as the probe instance `instance` journals it.
  static std::string logged(const std::string& instance, const std::string& text) {
    return instance + ".Bang !log|" + text;
  }
  void quitAndWait() {
    EXPECT_EQ(send("!quit"), S_OK);
    EXPECT_TRUE(host->waitExit()) << journal.dump();
  }
  void TearDown() override {
    if (host && host->running()) {
      send("!quit");
      if (!host->waitExit(5000)) host->end();
    }
  }

  Scratch scratch;
  Journal journal{scratch.path() + "\\journal.txt"};
  std::string settingsFile;
  std::unique_ptr<HostProcess> host;
};

}  // namespace vesk::wine
