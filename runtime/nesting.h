// One level of re-entrant work, counted for as long as it runs: the work keeps
// its depth in a counter of its own and bounds or tests it there.
#pragma once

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

}  // namespace vesk
