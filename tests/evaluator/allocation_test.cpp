// Result takes nothing from the heap for ordinary texts: every allocation of
// the test process is counted here.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "evaluator/evaluator.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::string repeated(const std::string& piece, int count) {
  std::string r;
  for (int i = 0; i < count; ++i) r += piece;
  return r;
}

TEST(EvaluatorAllocation, ResultUsesNoHeap) {
  const std::string texts[] = {
      "1+2*3-4/5", "1.5*2.25-3^2/0.5", "((((1+2)*3)-4)/5)^2+(6-(7-(8-9)))",
      "SIN(0.5)+COS(0.5)*ATN(1)-SQR(2)", "2^10-3*(4+5)/6+LOG(EXP(2))*ABS(-3)",
      "123456789012345678901234567890.123456789012345678901234567890",  // a long number
      "1,2,3", "(1+2", "1+2)", "FOO(1)", "SIN 1", "2^3^4", "-(-(-1))*+2",
      repeated("1+", 400) + "1",                                         // many pieces at one level
      repeated("(", 150) + "1" + repeated(")", 150),                     // deep nesting
      repeated("(", 250) + "1" + repeated(")", 250),                     // beyond the nesting bound
  };
  long counted = allocations;
  auto* probe = new std::u16string(100, u'x');  // the count sees allocations at all
  EXPECT_GE(allocations - counted, 1);
  delete probe;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    vesk::Evaluator evaluator;
    evaluator.Expression(vesk::fromUtf8(text));
    long before = allocations;
    double first = evaluator.Result();
    int32_t code = evaluator.Error();
    EXPECT_EQ(allocations - before, 0);
    EXPECT_EQ(evaluator.Result(), first);
    EXPECT_EQ(evaluator.Error(), code);
  }
}

// Beyond the pieces the stack holds in place, the heap takes over unseen.
TEST(EvaluatorAllocation, TextsOfManyPieces) {
  vesk::Evaluator evaluator;
  evaluator.Expression(vesk::fromUtf8(repeated("1+", 3000) + "1"));
  EXPECT_EQ(evaluator.Result(), 3001);
  EXPECT_EQ(evaluator.Error(), 0);
  evaluator.Expression(vesk::fromUtf8(repeated("(1+2*3)-", 600) + "1"));
  EXPECT_EQ(evaluator.Result(), 7 - 599 * 7 - 1);
  evaluator.Expression(vesk::fromUtf8("3" + repeated("*(1+0)", 700) + "-" + repeated("1*", 600) + "2"));
  EXPECT_EQ(evaluator.Result(), 1);
  EXPECT_EQ(evaluator.Error(), 0);
}

}  // namespace
