// The Gregorian calendar of the date primitives.
#include "core/library/Calendar.h"

namespace kestrawn::core {

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool IsValidDate(int day, int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1600 || year > 3999 || month < 1 || month > 12 || day < 1) return false;
  int last = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  return day <= last;
}

int Weekday(int day, int month, int year) {
  // Counting from March makes February the year's last month, so the leap
  // day falls at the end of the counted year.
  static constexpr int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kMonthOffset[month - 1] + day) % 7;
}

CalendarDate TodayOf(const ClockReading& now) {
  CalendarDate d;
  d.day = now.day;
  d.month = now.month;
  d.year = now.year;
  d.weekday = Weekday(now.day, now.month, now.year);
  return d;
}

}  // namespace kestrawn::core
