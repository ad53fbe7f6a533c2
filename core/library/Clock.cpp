// The system clock in local time.
#include "core/library/Clock.h"

#include <ctime>

namespace kestrawn::core {

ClockReading SystemClock() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  ClockReading r;
  r.year = local.tm_year + 1900;
  r.month = local.tm_mon + 1;
  r.day = local.tm_mday;
  r.weekday = local.tm_wday;
  r.hour = local.tm_hour;
  r.minute = local.tm_min;
  r.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as 59
  r.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return r;
}

}  // namespace kestrawn::core
