/*
 * Splits a single clock reading into local calendar fields and a fraction of a second, so the
 * values describe the same instant.
 */
#include "evaluator/local_time.h"

#include <chrono>
#include <ctime>

namespace vesk {

LocalTime CurrentLocalTime() {
  using namespace std::chrono;
  const auto sinceEpoch = system_clock::now().time_since_epoch();
  const auto whole = floor<seconds>(sinceEpoch);
  const std::time_t t = static_cast<std::time_t>(whole.count());
  std::tm tm{};
  // On null, tm stays zeroed, giving year 1900, month 1, day 0.
  if (const std::tm* local = std::localtime(&t)) tm = *local;
  const double fraction = duration<double>(sinceEpoch - whole).count();
  // 01:01:01 with fraction 0.5 gives 3661.5 seconds.
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday + 1,
                   tm.tm_hour,        tm.tm_min,     tm.tm_sec,
                   tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + fraction};
}

}  // namespace vesk
