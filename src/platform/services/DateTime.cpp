/*
 * Checks, writes and parses date-times in one fixed text form, and counts the seconds between two
 * of them. The parser moves a single position through the text, settles the form first and the
 * ranges afterwards, and reports the first rule that is broken. The difference turns each date
 * into a day number and then into seconds, without any time zone.
 */
#include "platform/services/DateTime.h"

#include <fmt/format.h>

#include <ctime>

namespace fc {
namespace {

constexpr std::string_view kForm = "M/d/yyyy h:mm:ss AM/PM";

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, since it indexes the table; both callers check it first.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last in its year.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1, not 0, which keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // March is month 0 here, and five months from March have 153 days. 1 April gives (153 + 2) / 5 +
  // 0 = 31, the length of March.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 moves day 0 to 1970-01-01. That date has era 4, yoe
  // 369, doy 306 and doe 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// Reads a number of `min` to `max` digits at `pos`; with `noLeadingZero`, a first digit 0 is
// refused (but a lone "0" is read, for the range check to name it).
bool Digits(std::string_view text, size_t& pos, size_t min, size_t max, bool noLeadingZero, int& out) {
  size_t n = 0;
  int value = 0;
  while (pos + n < text.size() && n < max && text[pos + n] >= '0' && text[pos + n] <= '9')
    value = value * 10 + (text[pos + n++] - '0');
  // A further digit after `max` is refused here, so "123" fails as a month instead of leaving a
  // stray "3". On failure `pos` and `out` stay as they were.
  if (n < min || (pos + n < text.size() && text[pos + n] >= '0' && text[pos + n] <= '9')) return false;
  if (noLeadingZero && n > 1 && text[pos] == '0') return false;
  pos += n;
  out = value;
  return true;
}

// `pos` only moves over matched characters and so never passes the end, where substr would throw.
// At the end substr gives an empty text, which does not match.
bool Literal(std::string_view text, size_t& pos, std::string_view literal) {
  if (text.substr(pos, literal.size()) != literal) return false;
  pos += literal.size();
  return true;
}

}  // namespace

bool IsValid(const DateTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
         t.second >= 0 && t.second <= 59;
}

std::string FormatDateTime(const DateTime& t) {
  if (!IsValid(t)) return {};
  // Hour 0 gives 12 (AM), 12 gives 12 (PM) and 13 gives 1 (PM).
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", t.month, t.day, t.year, hour12, t.minute, t.second,
                     t.hour < 12 ? "AM" : "PM");
}

DateTimeParse ParseDateTime(std::string_view text) {
  DateTimeParse r;
  auto fail = [&](std::string why) {
    r.error = fmt::format("\"{}\" is not a date and time of the form {}: {}", text, kForm, why);
    return r;
  };
  DateTime& t = r.value;
  size_t pos = 0;
  int hour12 = 0;
  if (!Digits(text, pos, 1, 2, true, t.month)) return fail("the month is 1 to 12, without a leading zero");
  if (!Literal(text, pos, "/")) return fail("a '/' must follow the month");
  if (!Digits(text, pos, 1, 2, true, t.day)) return fail("the day is 1 to 31, without a leading zero");
  if (!Literal(text, pos, "/")) return fail("a '/' must follow the day");
  if (!Digits(text, pos, 4, 4, false, t.year)) return fail("the year has four digits");
  if (!Literal(text, pos, " ")) return fail("one space must follow the year");
  if (!Digits(text, pos, 1, 2, true, hour12)) return fail("the hour is 1 to 12, without a leading zero");
  if (!Literal(text, pos, ":") || !Digits(text, pos, 2, 2, false, t.minute))
    return fail("the minutes have two digits after a ':'");
  if (!Literal(text, pos, ":") || !Digits(text, pos, 2, 2, false, t.second))
    return fail("the seconds have two digits after a ':'");
  if (!Literal(text, pos, " ")) return fail("one space must come before AM or PM");
  bool pm = false;
  if (Literal(text, pos, "PM"))
    pm = true;
  else if (!Literal(text, pos, "AM"))
    return fail("it ends in AM or PM");
  if (pos != text.size()) return fail("nothing may follow AM or PM");

  // The day can be judged only once the year is known: 2/29/2024 exists, 2/29/2023 does not. The
  // month comes before the day because DaysInMonth relies on it.
  if (t.month < 1 || t.month > 12) return fail(fmt::format("there is no month {}", t.month));
  if (t.year < 1) return fail("there is no year 0");
  if (t.day < 1 || t.day > DaysInMonth(t.year, t.month))
    return fail(fmt::format("month {} of {} has no day {}", t.month, t.year, t.day));
  if (hour12 < 1 || hour12 > 12) return fail(fmt::format("there is no hour {} on a 12-hour clock", hour12));
  if (t.minute > 59 || t.second > 59) return fail("minutes and seconds are 00 to 59");
  // 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes 13.
  t.hour = hour12 % 12 + (pm ? 12 : 0);
  r.ok = true;
  return r;
}

DateTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // A leap second reads as the last second of its minute.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
          local.tm_sec > 59 ? 59 : local.tm_sec};
}

// The day count is 64-bit, which makes the whole sum 64-bit. From 11:59:59 PM to the next midnight
// is 86400 - 86399 = 1; swapped arguments give -1.
int64_t SecondsBetween(const DateTime& from, const DateTime& to) {
  auto seconds = [](const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  };
  return seconds(to) - seconds(from);
}

}  // namespace fc
