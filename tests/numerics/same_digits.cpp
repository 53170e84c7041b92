// The same digits in both builds: one set of generated expressions goes
// through both evaluators, and the results of the native build and of the
// Windows build (under Wine) must agree bit for bit.
//
//   same_digits write <file>     this build's results, one line per expression
//   same_digits compare <file>   this build's results against the other build's
//
// Every operation of the evaluators rounds to a double in every build, so the
// arithmetic (+ - * /, square roots, whole-number functions, reading decimal
// text) must give the same bits. Only where a C library's transcendental
// function takes part (sine, cosine, tangent, arctangent, exponential,
// logarithm, power) may the run-times differ, and there the results must lie
// within Tolerance units in the last place of each other. Those expressions
// apply one such function to numbers and then at most multiply or divide, so
// the difference cannot grow by cancellation.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "equation/equation.h"
#include "evaluator/evaluator.h"
#include "runtime/error.h"

namespace {

using vesk::Text;

constexpr int Count = 40000;
constexpr uint64_t Tolerance = 4;  // units in the last place, transcendental functions only

// splitmix64: the same sequence from the same seed everywhere.
class Random {
 public:
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_ = 20261229;
};

struct Expression {
  std::string text;
  bool transcendental = false;
};

// A decimal number as users write them: up to four whole digits and up to
// six decimals, now and then negative, in brackets.
std::string number(Random& r) {
  std::string digits = std::to_string(r.below(r.below(3) == 0 ? 10000 : 10));
  const int decimals = r.below(7);
  if (decimals > 0) {
    digits += '.';
    for (int i = 0; i < decimals; ++i) digits += char('0' + r.below(10));
  }
  return r.below(6) == 0 ? std::string("(-").append(digits).append(")") : digits;
}

std::string arithmetic(Random& r, int depth) {
  const int pick = r.below(depth > 0 ? 10 : 4);
  if (pick < 4) return number(r);
  // Each draw in its own statement: the order in which the operands of one
  // expression are evaluated differs between compilers.
  if (pick == 4) {
    const char* whole[] = {"abs(", "int(", "fix(", "sgn(", "sqr("};
    const std::string function = whole[r.below(5)];
    return function + arithmetic(r, depth - 1) + ")";
  }
  if (pick == 5) return std::string("(").append(arithmetic(r, depth - 1)).append(")");
  const char ops[] = "+-*/";
  const std::string left = arithmetic(r, depth - 1);
  const char op = ops[r.below(4)];
  return left + op + arithmetic(r, depth - 1);
}

std::string positive(Random& r) {
  std::string n = number(r);
  return n[0] == '(' ? n.substr(2, n.size() - 3) : n;
}

Expression transcendental(Random& r) {
  const char* functions[] = {"sin(", "cos(", "tan(", "atn(", "exp(", "log("};
  std::string text;
  if (r.below(4) == 0) {
    const std::string base = positive(r);
    text = base + "^" + positive(r);
  } else {
    const int f = r.below(6);
    std::string x = number(r);
    if (f == 4) {  // no overflow
      const std::string whole = std::to_string(r.below(40));
      x = whole + "." + std::to_string(r.below(1000));
    }
    if (f == 5) x = positive(r);
    text = std::string(functions[f]) + x + ")";
  }
  if (r.below(2) == 0) {
    text += r.below(2) ? "*" : "/";
    text += positive(r);
  }
  return {text, true};
}

std::vector<Expression> expressions() {
  std::vector<Expression> list;
  // The product that came out one bit off when the Windows build rounded
  // twice, on the way through the x87's extended precision.
  list.push_back({"1.1161543580000002*1.918886823", false});
  Random r;
  while (list.size() < size_t(Count)) {
    if (r.below(5) == 0) list.push_back(transcendental(r));
    else list.push_back({arithmetic(r, 3), false});
  }
  return list;
}

uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double fromBits(uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// One result of one evaluator: its status (the evaluator's code, the
// equation's error number) and its value.
struct Outcome {
  int32_t status = 0;
  double value = 0;
};

Outcome byEvaluator(const std::string& text) {
  vesk::Evaluator evaluator;
  evaluator.Expression(Text(text.begin(), text.end()));
  Outcome o;
  o.value = evaluator.Result();
  o.status = evaluator.Error();
  return o;
}

Outcome byEquation(const std::string& text) {
  vesk::clsEquation equation;
  equation.Equation(Text(text.begin(), text.end()));
  Outcome o;
  try {
    o.value = equation.Solution();
  } catch (const vesk::Error& e) {
    o.status = e.number();
  }
  return o;
}

std::string resultLine(char evaluator, size_t index, const Outcome& o, const std::string& text) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%c %" PRIu64 " %" PRId32 " %016" PRIx64 " ", evaluator, uint64_t(index),
                o.status, bits(o.value));
  return buffer + text;
}

// The distance of two finite doubles of one sign in units in the last place.
uint64_t ulpsApart(double a, double b) {
  if (std::signbit(a) != std::signbit(b)) return a == b ? 0 : UINT64_MAX;
  const uint64_t x = bits(std::fabs(a)), y = bits(std::fabs(b));
  return x > y ? x - y : y - x;
}

bool agree(double mine, double theirs, bool transcendental) {
  if (std::isnan(mine) || std::isnan(theirs)) return std::isnan(mine) && std::isnan(theirs);  // no digits
  if (bits(mine) == bits(theirs)) return true;
  return transcendental && std::isfinite(mine) && std::isfinite(theirs) && ulpsApart(mine, theirs) <= Tolerance;
}

int writeResults(const char* path) {
  std::ofstream out(path, std::ios::binary);
  const std::vector<Expression> list = expressions();
  for (size_t i = 0; i < list.size(); ++i) {
    out << resultLine('E', i, byEvaluator(list[i].text), list[i].text) << '\n';
    out << resultLine('Q', i, byEquation(list[i].text), list[i].text) << '\n';
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return 2;
  }
  return 0;
}

int compareResults(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s: the other build writes it (same_digits write)\n", path);
    return 2;
  }
  const std::vector<Expression> list = expressions();
  size_t lines = 0, differ = 0, near = 0;
  uint64_t widest = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    char evaluator = 0;
    size_t index = 0;
    int32_t status = 0;
    std::string hex, text;
    fields >> evaluator >> index >> status >> hex >> text;
    if (!fields || index >= list.size() || text != list[index].text || (evaluator != 'E' && evaluator != 'Q')) {
      std::fprintf(stderr, "line %" PRIu64 " does not belong to this set of expressions: %s\n", uint64_t(lines + 1),
                   line.c_str());
      return 2;
    }
    const Outcome theirs{status, fromBits(std::strtoull(hex.c_str(), nullptr, 16))};
    const Outcome mine = evaluator == 'E' ? byEvaluator(text) : byEquation(text);
    if (mine.status == theirs.status && agree(mine.value, theirs.value, list[index].transcendental)) {
      if (bits(mine.value) != bits(theirs.value) && !std::isnan(mine.value)) {
        ++near;
        widest = std::max(widest, ulpsApart(mine.value, theirs.value));
      }
      continue;
    }
    if (++differ <= 20)
      std::printf("differ: %s\n   here: %s\n", line.c_str(), resultLine(evaluator, index, mine, text).c_str());
  }
  if (lines != 2 * list.size()) {
    std::fprintf(stderr, "%" PRIu64 " lines, expected %" PRIu64 "\n", uint64_t(lines), uint64_t(2 * list.size()));
    return 2;
  }
  std::printf("%" PRIu64 " results, %" PRIu64 " differ; %" PRIu64 " with a transcendental function lie apart, by %" PRIu64
              " ulps at most (%" PRIu64 " allowed)\n",
              uint64_t(lines), uint64_t(differ), uint64_t(near), widest, Tolerance);
  return differ == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) return writeResults(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "compare") == 0) return compareResults(argv[2]);
  std::fprintf(stderr, "usage: same_digits write|compare <file>\n");
  return 2;
}
