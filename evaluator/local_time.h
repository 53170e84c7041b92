// The current local date and time, read anew at every call.
#pragma once

namespace vesk {

struct LocalTime {
  int year;
  int month;    // 1 to 12
  int day;      // 1 to 31
  int weekday;  // 1 = Sunday to 7 = Saturday
  int hour, minute, second;
  double secondsSinceMidnight;  // with the system clock's fraction of a second
};

LocalTime CurrentLocalTime();

}  // namespace vesk
