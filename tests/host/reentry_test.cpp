// Plug-ins that call back into the host from inside the host's calls to them,
// without end: commands and loads share one bound, the innermost call past it
// fails with error 28, and the outer levels return as their callers make them.
#include <gmock/gmock.h>

#include <algorithm>

#include "runtime/nesting.h"
#include "tests/host/host_fixture.h"

namespace vesk::fakes {
namespace {

using ReentryTest = HostTest;

TEST_F(ReentryTest, ABangThatRunsItselfFailsInnermostPastTheBound) {
  auto a = add("a");
  reg("a", "!again");
  int levels = 0;
  a->onBang = [&](const Text&, const Text&) {
    ++levels;
    run("!again");
  };
  EXPECT_EQ(failing("!again"), errors::OutOfStack);
  EXPECT_EQ(levels, ReentryBound);
  EXPECT_EQ(reentryDepth, 0);
  // The host is as it was: the next command runs as deep again.
  levels = 0;
  EXPECT_EQ(failing("!again"), errors::OutOfStack);
  EXPECT_EQ(levels, ReentryBound);
}

TEST_F(ReentryTest, LoadsAndCommandsShareTheBound) {
  // Every start runs a command whose bang loads another instance: each round
  // takes a level of each.
  auto logger = add("logger");
  reg("logger", "!more");
  std::vector<int32_t> results;
  logger->onBang = [&](const Text&, const Text&) { results.push_back(load("n", "deep")); };
  int starts = 0;
  offer("deep.CPlugin", "deep", [&](FakePlugin& p) {
    p.onStart = [&](Text&) {
      ++starts;
      run("!more");
      return 0;
    };
  });
  EXPECT_EQ(load("first", "deep"), 0);
  EXPECT_EQ(starts, ReentryBound / 2);
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results.front(), errors::OutOfStack) << "the innermost load, which returns first";
  EXPECT_EQ(host.LastLoadError, u"Out of stack space");
  EXPECT_EQ(std::count(results.begin(), results.end(), 0), std::ptrdiff_t(results.size()) - 1);
  EXPECT_EQ(reentryDepth, 0);
}

}  // namespace
}  // namespace vesk::fakes
