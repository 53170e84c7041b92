// Module registration in the test's own process: the status numbers, on which
// thread the export runs, and what stays loaded afterwards.
#include "host/win32/register_component.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/bin_folder.h"

using vesk::Text;
using vesk::win32::RegisterComponent;

namespace {

std::string noted() {
  char text[64] = {};
  GetEnvironmentVariableA("VESK_REGCOMP", text, sizeof text);
  SetEnvironmentVariableA("VESK_REGCOMP", nullptr);
  return text;
}

struct Case {
  const char* file;
  int32_t function;
  int32_t status;
  const char* export_;  // what the module's export noted, "" for nothing
};

TEST(RegisterComponent, StatusAndExportForEachCase) {
  const Case cases[] = {
      {"", 1, 0, ""},                        // nothing to load
      {"", 7, 0, ""},                        // whatever the function says
      {"regcomp_missing.dll", 1, -1, ""},    // no such file
      {"regcomp_text.dll", 1, -1, ""},       // a file that is no module
      {"regcomp_ok.dll", 0, -2, ""},         // no export for 0 or 3
      {"regcomp_ok.dll", 3, -2, ""},
      {"regcomp_fails.dll", 2, -2, ""},      // no "DllUnregisterServer"
      {"regcomp_ok.dll", 1, 0, "register"},
      {"regcomp_ok.dll", 2, 0, "unregister"},
      {"regcomp_fails.dll", 1, 0, "register"},  // its failure code is not read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.function));
    noted();
    EXPECT_EQ(RegisterComponent(vesk::fromUtf8(c.file), c.function), c.status);
    const std::string what = noted();
    EXPECT_EQ(what.substr(0, what.find(' ')), c.export_);
    if (*c.export_) {  // on a worker thread, not the caller's
      EXPECT_NE(std::stoul(what.substr(what.find(' ') + 1)), GetCurrentThreadId());
    }
    if (*c.file) {
      EXPECT_EQ(GetModuleHandleA(c.file), nullptr) << "the module is released again";
    }
  }
}

TEST(RegisterComponent, ModuleWithFolderIsLoadedByItsPath) {
  const std::string path = vesk::wine::binFolder() + "regcomp_ok.dll";
  noted();
  EXPECT_EQ(RegisterComponent(vesk::fromUtf8(path), 1), 0);
  EXPECT_EQ(noted().substr(0, 8), "register");
}

// The export runs for 15 s: the call gives up after 10 s, and the module stays
// loaded because its worker may still run inside it.
TEST(RegisterComponent, ExportThatOverrunsTheTimeLimit) {
  noted();
  EXPECT_EQ(RegisterComponent(u"regcomp_slow.dll", 1), -3);
  EXPECT_EQ(noted(), "") << "the export has not finished yet";
  EXPECT_NE(GetModuleHandleA("regcomp_slow.dll"), nullptr);
}

}  // namespace
