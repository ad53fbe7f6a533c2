// The date and time primitives and their formats.
//
// Formats follow the conventions of the user's locale settings: tokens such
// as dd, MMMM or HH:MM inside patterns, literal text between apostrophes,
// and a doubled apostrophe for an apostrophe. Without a format the locale's
// own formats apply ([intl] of the profile, with the fallbacks below), and
// month and weekday names are texts of the message block, so they follow the
// program's language.
#include "core/library/DatePrimitives.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Interp.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/files/FilePrimitives.h"
#include "core/library/Calendar.h"
#include "core/library/IntegerInput.h"
#include "core/reader/Reader.h"
#include "core/text/StringUtil.h"
#include "core/text/Texts.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrBadDateOrTime = 0x0C02;
constexpr int kInternalUnknownCode = 26;

constexpr std::uint16_t kTextMonths = 300;
constexpr std::uint16_t kTextShortMonths = 312;
constexpr std::uint16_t kTextWeekdays = 324;
constexpr std::uint16_t kTextShortWeekdays = 331;

// The locale keys of [intl] that the formats use.
struct TimeLocale {
  std::string shortDate;
  std::string longDate;
  bool clock24 = true;
  std::string separator;
  std::string morning;    // s1159
  std::string afternoon;  // s2359
  bool leadingZero = true;
};

std::string Profile(Interp& L, std::string_view key, std::string_view fallback, std::size_t most) {
  std::string s = L.host.ProfileString("intl", key, fallback);
  if (s.size() > most) s.resize(most);
  return s;
}

TimeLocale ReadLocale(Interp& L) {
  TimeLocale t;
  t.shortDate = Profile(L, "sShortDate", "dd.mm.yyyy", 254);
  t.longDate = Profile(L, "sLongDate", "dd.mm.yyyy", 254);
  t.clock24 = TrimText(Profile(L, "iTime", "1", 254)) != "0";
  t.separator = Profile(L, "sTime", ":", 4);
  t.morning = Profile(L, "s1159", "", 19);
  t.afternoon = Profile(L, "s2359", "", 19);
  t.leadingZero = TrimText(Profile(L, "iTLZero", "1", 254)) != "0";
  return t;
}

std::string TwoDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

bool MatchesAt(std::string_view text, std::size_t at, std::string_view token) {
  if (at + token.size() > text.size()) return false;
  for (std::size_t i = 0; i < token.size(); ++i)
    if (UpCaseChar(static_cast<std::uint8_t>(text[at + i])) != static_cast<std::uint8_t>(token[i])) return false;
  return true;
}

// A format split into its pieces: patterns, and literal text that stood
// between single apostrophes; a doubled apostrophe is one apostrophe.
struct FormatPiece {
  std::string text;
  bool pattern;
};

std::vector<FormatPiece> SplitFormat(std::string_view format) {
  std::vector<FormatPiece> pieces;
  FormatPiece current{"", true};
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '\'') {
      current.text += c;
    } else if (i + 1 < format.size() && format[i + 1] == '\'') {
      current.text += '\'';
      ++i;
    } else {
      pieces.push_back(current);
      current = FormatPiece{"", !current.pattern};
    }
  }
  pieces.push_back(current);
  return pieces;
}

// ---- Dates ----

std::string FormatDate(const Interp& L, std::string_view format, const CalendarDate& d) {
  const std::array<std::string_view, 10> tokens = {"DDDD", "DDD", "DD", "D", "MMMM", "MMM", "MM", "M", "YYYY", "YY"};
  std::string out;
  for (const FormatPiece& piece : SplitFormat(format)) {
    if (!piece.pattern) {
      out += piece.text;
      continue;
    }
    const std::string& p = piece.text;
    std::size_t i = 0;
    while (i < p.size()) {
      std::size_t t = 0;
      while (t < tokens.size() && !MatchesAt(p, i, tokens[t])) ++t;
      if (t == tokens.size()) {
        out += p[i++];
        continue;
      }
      switch (t) {
        case 0: out += FetchText(L, static_cast<std::uint16_t>(kTextWeekdays + d.weekday)); break;
        case 1: out += FetchText(L, static_cast<std::uint16_t>(kTextShortWeekdays + d.weekday)); break;
        case 2: out += TwoDigits(d.day); break;
        case 3: out += std::to_string(d.day); break;
        case 4: out += FetchText(L, static_cast<std::uint16_t>(kTextMonths + d.month - 1)); break;
        case 5: out += FetchText(L, static_cast<std::uint16_t>(kTextShortMonths + d.month - 1)); break;
        case 6: out += TwoDigits(d.month); break;
        case 7: out += std::to_string(d.month); break;
        case 8: out += std::to_string(d.year); break;
        default: out += TwoDigits(d.year % 100); break;
      }
      i += tokens[t].size();
    }
  }
  return out;
}

// Reads [day month year] or [day month year weekday]; false with the error
// set when the list is not a valid date.
bool ReadDate(Interp& L, Node list, CalendarDate& d) {
  Rooted roots(L, list);
  Node e[5] = {};
  std::uint32_t n = 0;
  for (Node c = list; c != kNil && n < 5; c = At<ListNode>(L, c)->rest) e[n++] = At<ListNode>(L, c)->first;
  if (n < 3 || n > 4) {
    SetError(L, kErrBadDateOrTime, list);
    return false;
  }
  d.day = IntegerInput(L, e[0], 1, 31);
  d.month = IntegerInput(L, e[1], 1, 12);
  // A year of two digits is one of the 1900s.
  std::int32_t year = IntegerInput(L, e[2], 0, 0);
  if (L.errors.code == 0) year = year >= 0 && year <= 99 ? 1900 + year : IntegerInput(L, e[2], 1600, 3999);
  if (L.errors.code != 0) return false;
  d.year = year;
  if (!IsValidDate(d.day, d.month, d.year)) {
    SetError(L, kErrBadDateOrTime, list);
    return false;
  }
  d.weekday = n == 4 ? IntegerInput(L, e[3], 0, 6) : Weekday(d.day, d.month, d.year);
  return L.errors.code == 0;
}

// Pops the inputs of date and time, an optional format and after it an
// optional list, into [format] and [list], which the caller roots; false
// with the error set when there are too many or the list is no list.
bool PopFormatAndList(Interp& L, std::uint8_t given, Node& format, Node& list) {
  if (CheckInputCount(L, given, 0, 2)) {
    DropValues(L, given);
    return false;
  }
  if (given == 2) list = PopValue(L);
  if (given >= 1) format = PopValue(L);
  return given < 2 || !CheckList(L, list);
}

Node DateWord(Interp& L, std::uint8_t given) {
  Node format = kNil, date = kNil;
  Rooted roots(L, format, date);
  if (!PopFormatAndList(L, given, format, date)) return kNil;

  CalendarDate d;
  bool haveDate = true;
  if (given == 2) {
    if (IsEmptyList(L, date)) haveDate = false;
    else if (!ReadDate(L, date, d)) return kNil;
  } else {
    d = TodayOf(L.library.clock());
  }

  TimeLocale locale = ReadLocale(L);
  std::string text;
  if (given == 0) {
    text = locale.longDate;
  } else if (IsWord(L, format) && !IsPicture(L, format)) {
    text = TrimText(WordText(L, format));
    if (text.empty()) text = locale.shortDate;
  } else if (IsList(L, format)) {
    text = TrimText(ValueToText(L, format));
    if (L.errors.code != 0) return kNil;
    if (text.empty()) text = locale.longDate;
  } else {
    SetError(L, kErrBadDateOrTime, format);
    return kNil;
  }
  return MakeTextWord(L, haveDate ? FormatDate(L, text, d) : text);
}

// ---- Times ----

struct TimeValue {
  int part[4] = {0, 0, 0, 0};  // hour, minute, second, hundredths
  int present = 0;             // how many of them were given
};

bool ReadTime(Interp& L, Node list, TimeValue& t) {
  static constexpr int kHighest[4] = {24, 59, 59, 99};
  Node c = list;
  Rooted roots(L, list, c);
  for (; c != kNil; c = At<ListNode>(L, c)->rest) {
    if (t.present == 4) {
      SetError(L, kErrBadDateOrTime, list);
      return false;
    }
    t.part[t.present] = IntegerInput(L, At<ListNode>(L, c)->first, 0, kHighest[t.present]);
    if (L.errors.code != 0) return false;
    ++t.present;
  }
  return true;
}

// The locale's time format for an hour; the minute, second and hundredths
// appear when they are counted in [parts] (2, 3 or 4).
std::string DefaultTimeFormat(const Interp& L, const TimeLocale& locale, int hour, int parts) {
  bool z2 = locale.leadingZero;
  std::string f = locale.clock24 ? (z2 ? "hhhh" : "hhh") : (z2 ? "hh" : "h");
  if (parts >= 2) f += locale.separator + (z2 ? "mm" : "m");
  if (parts >= 3) f += locale.separator + (z2 ? "ss" : "s");
  if (parts >= 4) f += std::string(1, L.values.decimalSeparator) + (z2 ? "xx" : "x");
  const std::string& designator = locale.clock24 || hour > 11 ? locale.afternoon : locale.morning;
  if (!designator.empty()) f += " '" + designator + "'";
  return f;
}

std::string FormatTime(std::string_view format, const TimeValue& t) {
  int hour = t.part[0];
  int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  struct Token {
    std::string_view name;
    std::string value;
  };
  const Token tokens[] = {
      {"HHHH", TwoDigits(hour)},      {"HHH", std::to_string(hour)},
      {"HH", TwoDigits(hour12)},      {"H", std::to_string(hour12)},
      {"MM", TwoDigits(t.part[1])},   {"M", std::to_string(t.part[1])},
      {"SS", TwoDigits(t.part[2])},   {"S", std::to_string(t.part[2])},
      {"XX", TwoDigits(t.part[3])},   {"X", std::to_string(t.part[3])},
  };
  std::string out;
  for (const FormatPiece& piece : SplitFormat(format)) {
    if (!piece.pattern) {
      out += piece.text;
      continue;
    }
    std::string p = piece.text;
    for (const Token& token : tokens) {
      std::string next;
      std::size_t i = 0;
      while (i < p.size()) {
        if (MatchesAt(p, i, token.name)) {
          next += token.value;
          i += token.name.size();
        } else {
          next += p[i++];
        }
      }
      p = std::move(next);
    }
    out += p;
  }
  return out;
}

// The two default formats of a 12-hour clock as [[morning] [afternoon]].
Node DefaultFormatPair(Interp& L, const TimeLocale& locale, int parts) {
  PushValue(L, ParseStringToList(L, DefaultTimeFormat(L, locale, 0, parts)));
  PushValue(L, ParseStringToList(L, DefaultTimeFormat(L, locale, 12, parts)));
  return MakeListFromStack(L, 2);
}

// Whether v is a list of exactly two lists.
bool IsFormatPair(const Interp& L, Node v) {
  if (ListLength(L, v) != 2) return false;
  Node a = ListFirst(L, v), b = ListFirst(L, ListRest(L, v));
  return a != kNil && IsList(L, a) && b != kNil && IsList(L, b);
}

Node TimeWord(Interp& L, std::uint8_t given) {
  Node format = kNil, time = kNil;
  Rooted roots(L, format, time);
  if (!PopFormatAndList(L, given, format, time)) return kNil;

  TimeValue t;
  bool haveTime = true;
  if (given == 2) {
    if (IsEmptyList(L, time)) haveTime = false;
    else if (!ReadTime(L, time, t)) return kNil;
  } else {
    ClockReading now = L.library.clock();
    t.part[0] = now.hour;
    t.part[1] = now.minute;
    t.part[2] = now.second;
    t.part[3] = now.hundredths;
    t.present = 4;
  }

  // Without a time list the default format shows the hundredths only when
  // the format was the empty word.
  bool useDefault = false;
  bool hundredths = false;
  std::string text;
  if (given == 0) {
    useDefault = true;
  } else if (IsWord(L, format) && !IsPicture(L, format)) {
    text = TrimText(WordText(L, format));
    useDefault = hundredths = text.empty();
  } else if (IsList(L, format)) {
    Node chosen = format;
    if (IsFormatPair(L, format)) {
      if (!haveTime) return format;
      chosen = t.part[0] < 12 ? ListFirst(L, format) : ListFirst(L, ListRest(L, format));
    }
    text = TrimText(ValueToText(L, chosen));
    if (L.errors.code != 0) return kNil;
    useDefault = text.empty();
  } else {
    SetError(L, kErrBadDateOrTime, format);
    return kNil;
  }

  TimeLocale locale = ReadLocale(L);
  if (useDefault) {
    if (!haveTime) {
      int parts = hundredths ? 4 : 3;
      if (!locale.clock24) return DefaultFormatPair(L, locale, parts);
      return MakeTextWord(L, DefaultTimeFormat(L, locale, 0, parts));
    }
    int parts = given == 2 ? t.present : (hundredths ? 4 : 3);
    text = DefaultTimeFormat(L, locale, t.part[0], parts);
  }
  return MakeTextWord(L, haveTime ? FormatTime(text, t) : text);
}

Node DateList(Interp& L) {
  CalendarDate d = TodayOf(L.library.clock());
  PushValue(L, LongintWord(L, d.day));
  PushValue(L, LongintWord(L, d.month));
  PushValue(L, LongintWord(L, d.year));
  PushValue(L, LongintWord(L, d.weekday));
  return MakeListFromStack(L, 4);
}

Node TimeList(Interp& L) {
  ClockReading now = L.library.clock();
  PushValue(L, LongintWord(L, now.hour));
  PushValue(L, LongintWord(L, now.minute));
  PushValue(L, LongintWord(L, now.second));
  PushValue(L, LongintWord(L, now.hundredths));
  return MakeListFromStack(L, 4);
}

}  // namespace

Node DatePrimitive(Interp& L, std::uint16_t code, std::uint8_t given) {
  switch (code) {
    case kCodeDate: DropValues(L, given); return DateList(L);
    case kCodeTime: DropValues(L, given); return TimeList(L);
    case kCodeDateword: return DateWord(L, given);
    case kCodeTimeword: return TimeWord(L, given);
    default: FatalError(L, kInternalUnknownCode);
  }
}

}  // namespace kestrawn::core
