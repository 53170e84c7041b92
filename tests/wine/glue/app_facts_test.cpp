// The command line's argument text as the verbs and the settings module see it.
#include "host/win32/app_facts.h"

#include <gtest/gtest.h>

using vesk::fromUtf8;
using vesk::toUtf8;

TEST(CommandArguments, TextAfterTheProgramName) {
  const struct {
    const char* line;
    const char* arguments;
  } cases[] = {
      {"vesk.exe", ""},
      {"vesk.exe version", "version"},
      {"\"C:\\Program Files\\vesk\\vesk.exe\" VERSION", "VERSION"},
      {"\"C:\\a b\\vesk.exe\"install", "install"},
      {"vesk.exe   version  ", "version  "},       // trailing blanks stay
      {"vesk.exe version more text", "version more text"},
      {"vesk.exe\tC:\\x\\settings.ini", "C:\\x\\settings.ini"},
      {"\"vesk.exe", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toUtf8(vesk::win32::commandArguments(fromUtf8(c.line).c_str())), c.arguments) << c.line;
}
