// Shared by the evaluator's table tests: a caller's text with the value and
// code that Result must give. NaN and the infinities are compared as such.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "evaluator/evaluator.h"
#include "runtime/text.h"

struct EvaluationCase {
  const char* text;
  double value;
  int32_t code;
};

// Exact, except that `tolerance` admits a relative difference for values the
// C run-time's elementary functions compute.
inline ::testing::AssertionResult SameValue(double actual, double expected, double tolerance = 0) {
  bool same = std::isnan(expected) ? std::isnan(actual)
              : std::isinf(expected) || tolerance == 0
                  ? actual == expected
                  : std::fabs(actual - expected) <= tolerance * std::fmax(1.0, std::fabs(expected));
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(actual) << ", expected "
                                       << ::testing::PrintToString(expected);
}

// Long texts are shown by their start and length.
inline std::string Shown(const std::string& text) {
  if (text.size() <= 60) return "'" + text + "'";
  return "'" + text.substr(0, 40) + "...' (" + std::to_string(text.size()) + " characters)";
}

inline void ExpectEvaluation(const EvaluationCase& c, double tolerance = 0) {
  vesk::Evaluator evaluator;
  evaluator.Expression(vesk::fromUtf8(c.text));
  double value = evaluator.Result();
  EXPECT_TRUE(SameValue(value, c.value, tolerance)) << Shown(c.text);
  EXPECT_EQ(evaluator.Error(), c.code) << Shown(c.text);
  EXPECT_EQ(evaluator.Assigned(), c.code == 0) << Shown(c.text);
}
