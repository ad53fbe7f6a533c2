// The local date and time as the date, time and random primitives read it.
#pragma once

#include <functional>

namespace kestrawn::core {

struct ClockReading {
  int year = 2000;  // 1600..3999
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int weekday = 6;  // 0 Sunday .. 6 Saturday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

// The system clock in local time.
ClockReading SystemClock();

// Where the interpreter reads the time; tests pin it to a fixed reading.
using Clock = std::function<ClockReading()>;

}  // namespace kestrawn::core
