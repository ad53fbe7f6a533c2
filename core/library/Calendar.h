// The Gregorian calendar of the date primitives.
#pragma once

#include "core/library/Clock.h"

namespace kestrawn::core {

struct CalendarDate {
  int day = 1;
  int month = 1;
  int year = 2000;
  int weekday = 6;  // 0 Sunday .. 6 Saturday
};

// Divisible by 4, and not by 100 unless by 400.
bool IsLeapYear(int year);
// 1600 <= year <= 3999, a month 1..12 and a day of that month.
bool IsValidDate(int day, int month, int year);
// The weekday of a valid date, 0 for Sunday.
int Weekday(int day, int month, int year);
// The date of a clock reading, its weekday computed from the date.
CalendarDate TodayOf(const ClockReading& now);

}  // namespace kestrawn::core
