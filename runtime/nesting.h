// One level of re-entrant work, counted for as long as it runs: the work keeps
// its depth in a counter of its own and bounds or tests it there.
#pragma once

#include "runtime/error.h"

namespace vesk {

class NestingLevel {
 public:
  explicit NestingLevel(int& depth) : depth_(depth) { ++depth_; }
  ~NestingLevel() { --depth_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  int& depth_;
};

// Plug-ins may call back into the host from inside the host's calls to them,
// and so on without end (a bang that runs itself, a StartPlugin that loads
// another instance): the host's re-entrant operations share one depth on the
// host's one thread. A bang that runs itself takes about 1.5 KB of the
// 2 MB stack per level with a small plug-in (1.1 KB of it the host's own):
// the bound keeps that under a sixth of the stack and leaves a plug-in some
// 8 KB per level of its own.
constexpr int ReentryBound = 200;
inline int reentryDepth = 0;

// True when one more level would pass the bound.
inline bool reentryFull() { return reentryDepth >= ReentryBound; }

// One level of that shared depth; past the bound the innermost operation
// fails with error 28 ("Out of stack space") before it does anything, and
// the outer ones return as their callers make them.
class ReentryLevel {
 public:
  ReentryLevel() {
    if (reentryFull()) throw standardError(errors::OutOfStack);
    ++reentryDepth;
  }
  ~ReentryLevel() { --reentryDepth; }
  ReentryLevel(const ReentryLevel&) = delete;
  ReentryLevel& operator=(const ReentryLevel&) = delete;
};

}  // namespace vesk
