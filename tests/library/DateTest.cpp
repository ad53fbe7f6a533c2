// The date and time primitives with a pinned clock and pinned locale keys.
#include <gtest/gtest.h>

#include "core/dict/PrimitiveTable.h"
#include "core/library/Calendar.h"
#include "core/library/DatePrimitives.h"
#include "tests/library/LibraryFixture.h"

namespace kestrawn::core::test {
namespace {

// Saturday 1 January 2000, 13:05:09.07, with the fallbacks of every locale
// key unless a test sets them.
class DateTest : public LibraryTest {
 protected:
  // The clock reads now at each call through the captured this, so a test changes the time by
  // assigning to now.
  DateTest() {
    L.library.clock = [this] { return now; };
    now.year = 2000;
    now.month = 1;
    now.day = 1;
    // Weekdays count from Sunday as 0.
    now.weekday = 6;
    now.hour = 13;
    now.minute = 5;
    now.second = 9;
    now.hundredths = 7;
  }

  void Locale(std::string_view key, std::string_view value) {
    host.profile["intl." + std::string(key)] = std::string(value);
  }

  std::string DateWord(std::initializer_list<std::string_view> inputs) { return Formatted(kCodeDateword, inputs); }
  std::string TimeWord(std::initializer_list<std::string_view> inputs) { return Formatted(kCodeTimeword, inputs); }

  // A format that is not a list is one word, blanks and all; the other
  // inputs are written as for Build.
  std::string Formatted(std::uint16_t code, std::initializer_list<std::string_view> inputs) {
    // Success is judged by L.errors.code, so an error left by the previous call would spoil this
    // one.
    ClearError();
    bool first = true;
    for (std::string_view in : inputs) {
      // Only a first input that is plain text skips Build, which would read "d mmm yyyy" as value
      // notation instead of one word.
      bool word = first && !in.empty() && in[0] != '[' && in != "~w";
      PushValue(L, word ? MakeTextWord(L, in) : Build(in));
      first = false;
    }
    Node result = DatePrimitive(L, code, static_cast<std::uint8_t>(inputs.size()));
    if (L.errors.code != 0) return ErrorText();
    return result == kNil ? "nothing" : Show(result);
  }

  ClockReading now;
};

// now.weekday stays 6 in the second half, yet the answer ends in 1: the weekday is worked out from
// the date, a Monday here.
TEST_F(DateTest, DateAndTimeAreTheClockAsLists) {
  EXPECT_EQ(Call(DatePrimitive, kCodeDate, {}), "[1 1 2000 6]");
  EXPECT_EQ(Call(DatePrimitive, kCodeTime, {}), "[13 5 9 7]");
  now.day = 25;
  now.month = 12;
  EXPECT_EQ(Call(DatePrimitive, kCodeDate, {}), "[25 12 2000 1]");
}

// The time table uses this row type too, with the time list in date.
struct Format {
  std::string_view format;
  std::string_view date;
  std::string_view expected;
};

class DateFormatTable : public DateTest, public ::testing::WithParamInterface<Format> {};

TEST_P(DateFormatTable, Formats) {
  const Format& f = GetParam();
  EXPECT_EQ(DateWord({f.format, f.date}), f.expected) << f.format << " with " << f.date;
}

// A run of letters is cut at the longest token: dddddddd is dddd twice, and yyy is yy with a y
// left over. A weekday in the list wins over the calendar, as [1 1 2000 3] gives Wednesday
// although that day was a Saturday. With an empty date list the format itself is the answer.
INSTANTIATE_TEST_SUITE_P(Tokens, DateFormatTable, ::testing::Values(
    Format{"dd.mm.yyyy", "[5 3 99]", "05.03.1999"},
    Format{"DD.MM.YYYY", "[5 3 99]", "05.03.1999"},
    Format{"d.m.yy", "[5 3 1999]", "5.3.99"},
    Format{"DDDD' the 'D", "[25 12 2000]", "Monday the 25"},
    Format{"ddd, d mmm yyyy", "[25 12 2000]", "Mon, 25 Dec 2000"},
    Format{"mmmm", "[1 2 2000]", "February"},
    Format{"dddddddd", "[1 1 2000]", "SaturdaySaturday"},
    Format{"yyy", "[1 1 2004]", "04y"},
    Format{"''", "[1 1 2000]", "'"},
    Format{"'dd' dd", "[7 1 2000]", "dd 07"},
    Format{"'it''s' d", "[7 1 2000]", "it's 7"},
    Format{"  d  ", "[7 1 2000]", "7"},
    Format{"[d m]", "[7 1 2000]", "7 1"},
    Format{"dddd", "[1 1 2000 3]", "Wednesday"},
    Format{"x", "[]", "x"},
    Format{"[]", "[]", "dd.mm.yyyy"},
    Format{"~w", "[]", "dd.mm.yyyy"}));

// A part out of its own range is error 0006: day 32, month 13, year 1599 or 4000, weekday 7. A
// list of the wrong length, or a day its month does not have, is 0C02. February 29 fails in 1900
// and 2100, which divide by 100 but not by 400.
INSTANTIATE_TEST_SUITE_P(Dates, DateFormatTable, ::testing::Values(
    Format{"d", "[29 2 1900]", "error 0C02"},
    Format{"d", "[29 2 2000]", "29"},
    Format{"d", "[29 2 2004]", "29"},
    Format{"d", "[29 2 2100]", "error 0C02"},
    Format{"d", "[31 4 2000]", "error 0C02"},
    Format{"d", "[31 12 3999]", "31"},
    Format{"d", "[1 1 1599]", "error 0006"},
    Format{"d", "[1 1 4000]", "error 0006"},
    Format{"d", "[32 1 2000]", "error 0006"},
    Format{"d", "[1 13 2000]", "error 0006"},
    Format{"d", "[1 1]", "error 0C02"},
    Format{"d", "[1 1 2000 1 5]", "error 0C02"},
    Format{"d", "[1 1 2000 7]", "error 0006"},
    Format{"d", "[x 1 2000]", "error 1002"},
    Format{"d", "date", "error 0602"},
    Format{"[[a] d]", "[1 1 2000]", "[a] 1"}));

// sLongDate serves a call with no input or an empty list, sShortDate serves ~w; an explicit format
// with no date list is filled from the clock.
TEST_F(DateTest, FormatsWithoutADateListUseTheClockAndTheLocale) {
  EXPECT_EQ(DateWord({}), "01.01.2000");
  Locale("sLongDate", "dddd, d. mmmm yyyy");
  Locale("sShortDate", "d/m/yy");
  EXPECT_EQ(DateWord({}), "Saturday, 1. January 2000");
  EXPECT_EQ(DateWord({"~w"}), "1/1/00");
  EXPECT_EQ(DateWord({"[]"}), "Saturday, 1. January 2000");
  EXPECT_EQ(DateWord({"yyyy"}), "2000");
  EXPECT_EQ(DateWord({"a", "[]", "b"}), "error 0011");
}

TEST_F(DateTest, PicturesAreNoFormat) {
  ClearError();
  PushValue(L, Picture(1));
  EXPECT_EQ(DatePrimitive(L, kCodeDateword, 1), kNil);
  EXPECT_EQ(L.errors.code, 0x0C02);
}

class TimeFormatTable : public DateTest, public ::testing::WithParamInterface<Format> {};

TEST_P(TimeFormatTable, Formats) {
  const Format& f = GetParam();
  EXPECT_EQ(TimeWord({f.format, f.date}), f.expected) << f.format << " with " << f.date;
}

// h and hh count twelve hours, hhhh twenty-four: 13 gives 01 with HH, and 0 and 24 both give 12
// with h. Missing parts count as 0, so [9] is 09:00. A format of two lists takes the first for
// 11:59 and the second for 13:00. Hour 24 is accepted, 25 is not.
INSTANTIATE_TEST_SUITE_P(Tokens, TimeFormatTable, ::testing::Values(
    Format{"HH:MM", "[13 5]", "01:05"},
    Format{"HHHH:MM:SS", "[7 8 9]", "07:08:09"},
    Format{"hhh:m:s", "[7 8 9]", "7:8:9"},
    Format{"h 'o''clock'", "[24]", "12 o'clock"},
    Format{"hhhh", "[24]", "24"},
    Format{"h", "[0]", "12"},
    Format{"hhhh:mm:ss.xx", "[1 2 3 4]", "01:02:03.04"},
    Format{"hhhh:mm", "[9]", "09:00"},
    Format{"[[a] [p]]", "[13 0]", "p"},
    Format{"[[a] [p]]", "[11 59]", "a"},
    Format{"[[hh 'am'] [hh 'pm']]", "[15]", "03 pm"},
    Format{"[[a] [p]]", "[]", "[[a][p]]"},
    Format{"x", "[]", "x"},
    Format{"x", "[25]", "error 0006"},
    Format{"x", "[1 60]", "error 0006"},
    Format{"x", "[1 2 3 100]", "error 0006"},
    Format{"x", "[1 2 3 4 5]", "error 0C02"},
    Format{"x", "time", "error 0602"}));

TEST_F(DateTest, DefaultTimeFormatFollowsTheLocale) {
  // iTime 1 and iTLZero 1 (the fallbacks): two digits each, no hundredths
  // without inputs.
  EXPECT_EQ(TimeWord({}), "13:05:09");
  // ~w asks for hundredths, the empty list does not.
  EXPECT_EQ(TimeWord({"~w"}), "13:05:09.07");
  EXPECT_EQ(TimeWord({"[]"}), "13:05:09");
  // An empty time list returns the default format itself instead of a time.
  EXPECT_EQ(TimeWord({"~w", "[]"}), "hhhh:mm:ss.xx");
  EXPECT_EQ(TimeWord({"[]", "[]"}), "hhhh:mm:ss");
  // Parts that the list does not hold drop out of the default format, so [7 8] shows neither
  // seconds nor hundredths.
  EXPECT_EQ(TimeWord({"~w", "[7 8]"}), "07:08");
  EXPECT_EQ(TimeWord({"~w", "[7 8 9 1]"}), "07:08:09.01");
  // Hundredths follow the decimal separator of the values, not sTime.
  L.values.decimalSeparator = ',';
  EXPECT_EQ(TimeWord({"~w", "[7 8 9 1]"}), "07:08:09,01");

  // Each key adds to the ones before: sTime replaces the colons, iTLZero 0 drops the leading
  // zeros, and s2359 follows the time as quoted text.
  Locale("sTime", ".");
  Locale("iTLZero", "0");
  EXPECT_EQ(TimeWord({"~w", "[7 8 9]"}), "7.8.9");
  Locale("s2359", "h");
  EXPECT_EQ(TimeWord({"~w", "[7 8]"}), "7.8 h");
  EXPECT_EQ(TimeWord({"~w", "[]"}), "hhh.m.s,x 'h'");
}

// Hour 0 shows as 12 AM and hour 12 as 12 PM. The default format becomes a pair of lists, one for
// each half of the day.
TEST_F(DateTest, TwelveHourClock) {
  Locale("iTime", "0");
  Locale("s1159", "AM");
  Locale("s2359", "PM");
  EXPECT_EQ(TimeWord({}), "01:05:09 PM");
  EXPECT_EQ(TimeWord({"~w", "[9 30]"}), "09:30 AM");
  EXPECT_EQ(TimeWord({"~w", "[0 15]"}), "12:15 AM");
  EXPECT_EQ(TimeWord({"~w", "[12 15]"}), "12:15 PM");
  EXPECT_EQ(TimeWord({"[]", "[]"}), "[[hh:mm:ss 'AM'][hh:mm:ss 'PM']]");
}

TEST_F(DateTest, WrongInputCounts) {
  EXPECT_EQ(TimeWord({"a", "[]", "b"}), "error 0011");
}

struct Day {
  int day, month, year, weekday;
};

class WeekdayTable : public ::testing::TestWithParam<Day> {};

TEST_P(WeekdayTable, IsGregorian) {
  const Day& d = GetParam();
  EXPECT_TRUE(IsValidDate(d.day, d.month, d.year));
  EXPECT_EQ(Weekday(d.day, d.month, d.year), d.weekday) << d.day << "." << d.month << "." << d.year;
}

// 28 February 1900 is 3 and 1 March is 4, one day apart, so 1900 has no leap day; in 2000 the 29th
// is a valid 2 and 1 March a 3.
INSTANTIATE_TEST_SUITE_P(Days, WeekdayTable, ::testing::Values(
    Day{1, 1, 2000, 6}, Day{29, 2, 2000, 2}, Day{1, 3, 2000, 3}, Day{25, 12, 2000, 1}, Day{1, 1, 1600, 6},
    Day{31, 12, 3999, 5}, Day{4, 7, 1776, 4}, Day{28, 2, 1900, 3}, Day{1, 3, 1900, 4}));

}  // namespace
}  // namespace kestrawn::core::test
