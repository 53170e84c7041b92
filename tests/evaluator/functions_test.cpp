#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <set>
#include <string>
#include <thread>

#include "evaluation_cases.h"

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The C run-times' elementary functions may differ in the last bits.
constexpr double Ulps = 1e-15;
const double Q = std::atan(1.0);

TEST(Functions, CallsAndConstants) {
  const EvaluationCase cases[] = {
      {"sin(0)", 0, 0},          {"SIN(0)", 0, 0},          {"PI(0)", 3.14159265358979, 0},
      {"PI()", 3.14159265358979, 2},                        {"PI", 0, 2},
      {"E(1)", 2.71828182845905, 0},                        {"ZERO(7)", 0, 0},
      {"ABS(-3)", 3, 0},         {"INT(-2.5)", -3, 0},      {"FIX(-2.5)", -2, 0},
      {"INT(2.5)", 2, 0},        {"FIX(2.5)", 2, 0},        {"SGN(-7)", -1, 0},
      {"SGN(0)", 0, 0},          {"SGN(0.1)", 1, 0},        {"2^SIN(0)", 1, 0},
      {"SGN(0/0)", 0, 0},        {"SGN(SQR(-1))", 0, 0},    // NaN has no sign
      {"SQR(16)", 4, 0},         {"LOG(1)", 0, 0},          {"EXP(0)", 1, 0},
      {"FOO(1)", 0, 2},          {"2*FOO(1)+3", 0, 2},      {"SIN 0", 0, 2},
      {"X1Y(1)", 0, 2},          {"(1)SIN(1)", 0, 4},       {"SIN(1", 0, 4},
      {"SIN(1))", 0, 8},         {"SIN(2+)", std::sin(2.0), 2},   // applied to the value so far
      {"ABS(FOO(1))", 0, 2},     {"PI(1/0)", 3.14159265358979, 0},
      {"1+ABS((-1)^0.5)", 1, 16},  // the call is still made on the failed argument's 0
      {"sec(0)", 1, 0},          {"Zero(0)", 0, 0},
  };
  for (const auto& c : cases) ExpectEvaluation(c);
}

TEST(Functions, FormulasAsWritten) {
  const EvaluationCase cases[] = {
      {"ATN(1)", Q, 0},
      {"SIN(PI(0)/2)", 1, 0},
      {"ARCCOTAN(1)", std::atan(1.0) + 2 * Q, 0},  // 3 pi / 4, not pi / 4
      {"ARCSEC(2)", std::atan(2 / std::sqrt(3.0)) + 2 * Q, 0},
      {"ARCSEC(-2)", std::atan(-2 / std::sqrt(3.0)) - 2 * Q, 0},
      {"ARCCOSEC(2)", std::atan(2 / std::sqrt(3.0)), 0},
      {"ARCCOSEC(-2)", std::atan(-2 / std::sqrt(3.0)) - 4 * Q, 0},
      {"ARCSIN(0.5)", std::atan(0.5 / std::sqrt(0.75)), 0},
      {"ARCSIN(1)", 2 * Q, 0},  // atan of an infinity
      {"ARCCOS(0.5)", std::atan(-0.5 / std::sqrt(0.75)) + 2 * Q, 0},
      {"COS(1)", std::cos(1.0), 0},
      {"TAN(1)", std::tan(1.0), 0},
      {"SEC(1)", 1 / std::cos(1.0), 0},
      {"COSEC(1)", 1 / std::sin(1.0), 0},
      {"COTAN(1)", 1 / std::tan(1.0), 0},
      {"HSIN(1)", (std::exp(1.0) - std::exp(-1.0)) / 2, 0},
      {"HCOS(1)", (std::exp(1.0) + std::exp(-1.0)) / 2, 0},
      {"HTAN(1)", std::tanh(1.0), 0},
      {"HSEC(1)", 1 / std::cosh(1.0), 0},
      {"HCOSEC(1)", 1 / std::sinh(1.0), 0},
      {"HCOTAN(1)", 1 / std::tanh(1.0), 0},
      {"HARCSIN(1)", std::log(1 + std::sqrt(2.0)), 0},
      {"HARCCOS(2)", std::log(2 + std::sqrt(3.0)), 0},
      {"HARCTAN(0.5)", std::log(3.0) / 2, 0},
      {"HARCSEC(0.5)", std::log((std::sqrt(0.75) + 1) / 0.5), 0},
      {"HARCCOSEC(-2)", std::log((-std::sqrt(5.0) + 1) / -2), 0},
      {"HARCCOTAN(3)", std::log(2.0) / 2, 0},
      {"LOG(E(0))", std::log(2.71828182845905), 0},
  };
  for (const auto& c : cases) ExpectEvaluation(c, Ulps);
}

// Near a multiple of pi the value is tiny, and every digit of it counts.
TEST(Functions, TrigonometryNearMultiplesOfPi) {
  const struct { const char16_t* text; double value; } cases[] = {
      {u"SIN(PI(0))", 3.2310891488651735e-15},    {u"COS(PI(0)/2)", 1.6155445744325867e-15},
      {u"TAN(PI(0))", -3.2310891488651735e-15},   {u"SIN(-3*PI(0))", -9.249178236745458e-15},
      {u"TAN(PI(0)/2)", 618986325617924.2},       {u"SEC(PI(0)/2)", 618986325617924.2},
      {u"SIN(710)", 6.0288706691585265e-05},      {u"COS(100000)", -0.9993608074382124},
      {u"SIN(1000000)", -0.34999350217129294},
  };
  for (const auto& c : cases) {
    vesk::Evaluator evaluator;
    evaluator.Expression(c.text);
    EXPECT_NEAR(evaluator.Result(), c.value, std::fabs(c.value) * 1e-15) << vesk::toUtf8(c.text);
  }
}

// A large argument is reduced exactly too; references are the correctly
// rounded values (sin(1e15) was wrong in its sixth digit, and the cosine of
// the double closest to a multiple of pi/2 needs 61 bits of 2/pi beyond it).
TEST(Functions, TrigonometryOfLargeArguments) {
  const struct { const char16_t* text; double value; } cases[] = {
      {u"SIN(10^15)", 0.8582727931702359},        {u"COS(-10^15)", -0.5131937377869703},
      {u"SIN(10^22)", -0.8522008497671888},       {u"COS(2^1000)", 0.9872460775989135},
      {u"COS(6381956970095103*2^797)", -4.687165924254628e-19},
      {u"SIN(1,7976931348623157*10^308)", 0.004961954789184061},
  };
  for (const auto& c : cases) {
    vesk::Evaluator evaluator;
    evaluator.Expression(c.text);
    EXPECT_NEAR(evaluator.Result(), c.value, std::fabs(c.value) * 1e-15) << vesk::toUtf8(c.text);
  }
}

// Each operation is rounded to a double: no wider intermediate keeps a square
// finite or a cancellation more precise than the formula gives.
TEST(Functions, DoublePrecisionAsWritten) {
  const EvaluationCase cases[] = {
      {"ARCSEC(10^200)", 2 * Q, 0},               // the square overflows: atan(0) + 2q
      {"HARCSIN(10^200)", Inf, 0},
      {"ARCSIN(10^200)", NaN, 0},
      {"HARCSIN(-745)", std::log(-745 + std::sqrt(745.0 * 745 + 1)), 0},
  };
  for (const auto& c : cases) ExpectEvaluation(c, Ulps);
}

TEST(Functions, ConstantsAreTheFifteenDigitLiterals) {
  vesk::Evaluator evaluator;
  evaluator.Expression(u"LOG(E(0))");
  EXPECT_GT(evaluator.Result(), 1.0);
  evaluator.Expression(u"PI(0)-4*ATN(1)");
  EXPECT_LT(evaluator.Result(), 0.0);
}

TEST(Functions, IeeeResultsWithoutCodes) {
  const EvaluationCase cases[] = {
      {"SQR(-1)", NaN, 0},     {"ARCSIN(2)", NaN, 0},   {"COTAN(0)", Inf, 0},
      {"LOG(0)", -Inf, 0},     {"LOG(-1)", NaN, 0},     {"HARCTAN(2)", NaN, 0},
      {"HARCTAN(1)", Inf, 0},  {"HARCCOTAN(1)", Inf, 0}, {"HARCSEC(0)", Inf, 0},
      {"EXP(1000)", Inf, 0},   {"EXP(-1000)", 0, 0},    {"HCOS(710)", Inf, 0},
      {"HSIN(-710)", -Inf, 0}, {"HTAN(800)", NaN, 0},   {"HCOSEC(0)", Inf, 0},
      {"ARCSEC(1)", 2 * Q, 0},   {"ABS(-1/0)", Inf, 0},   {"INT(0/0)", NaN, 0},
      {"SIN(1/0)", NaN, 0},    {"ATN(1/0)", 2 * Q, 0},  {"ATN(-1/0)", -2 * Q, 0},
  };
  for (const auto& c : cases) ExpectEvaluation(c, Ulps);
}

TEST(Functions, RandomNumbers) {
  vesk::Evaluator evaluator;
  evaluator.Expression(u"RND(1)");
  double first = evaluator.Result();
  double second = evaluator.Result();
  EXPECT_NE(first, second);
  for (double v : {first, second}) {
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
    EXPECT_EQ(v, double(float(v)));  // single precision
  }
  evaluator.Expression(u"RND(0)");
  EXPECT_EQ(evaluator.Result(), second);
  evaluator.Expression(u"RND(-1)");
  double restarted = evaluator.Result();
  EXPECT_EQ(evaluator.Result(), restarted);
  vesk::Evaluator other;  // one generator for every object
  other.Expression(u"RND(0)");
  EXPECT_EQ(other.Result(), restarted);
  other.Expression(u"RND(-2)");
  EXPECT_NE(other.Result(), restarted);
}

// Reads an expression and the C library's local time around it, until both
// readings of the clock agree (a second can turn between them).
double evaluateWithClock(const char16_t* text, std::tm& local) {
  for (;;) {
    std::time_t before = std::time(nullptr);
    vesk::Evaluator evaluator;
    evaluator.Expression(text);
    double value = evaluator.Result();
    EXPECT_EQ(evaluator.Error(), 0);
    if (std::time(nullptr) == before) {
      local = *std::localtime(&before);
      return value;
    }
  }
}

TEST(Functions, ClockRows) {
  const struct { const char16_t* text; int std::tm::*field; int offset; } rows[] = {
      {u"YEAR(0)", &std::tm::tm_year, 1900}, {u"MONTH(0)", &std::tm::tm_mon, 1},
      {u"DAY(0)", &std::tm::tm_mday, 0},     {u"WEEKDAY(0)", &std::tm::tm_wday, 1},  // 1 = Sunday
      {u"HOUR(0)", &std::tm::tm_hour, 0},    {u"MINUTE(0)", &std::tm::tm_min, 0},
      {u"SECOND(0)", &std::tm::tm_sec, 0},
  };
  std::tm t{};
  for (const auto& row : rows) {
    double value = evaluateWithClock(row.text, t);
    EXPECT_EQ(value, t.*row.field + row.offset) << vesk::toUtf8(row.text);
  }
  double timer = evaluateWithClock(u"TIMER(0)", t);
  EXPECT_EQ(std::floor(timer), t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec);
  // Fractions of a second: a few readings in a row do not all fall on whole seconds.
  std::set<double> fractions;
  for (int i = 0; i < 5; ++i) {
    fractions.insert(evaluateWithClock(u"TIMER(0)", t) - std::floor(timer));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GT(fractions.size(), 1u);
}

}  // namespace
