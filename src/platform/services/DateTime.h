#pragma once
// Local date and time as the game writes it in saved data: "M/d/yyyy h:mm:ss AM/PM", as in
// "10/10/2010 12:10:10 AM" (no leading zeros on month, day and hour; hours 1 to 12; minutes and
// seconds with two digits). Formatting and parsing are exact inverses.
#include <cstdint>
#include <string>
#include <string_view>

namespace fc {

struct DateTime {
  int year = 2000;  // 1 to 9999
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to the length of the month
  int hour = 0;     // 0 to 23
  int minute = 0;
  int second = 0;
  bool operator==(const DateTime&) const = default;
};

struct DateTimeParse {
  bool ok = false;
  DateTime value;     // meaningful only when ok
  std::string error;  // why the text is not a date and time of that form
  explicit operator bool() const { return ok; }
};

bool IsValid(const DateTime& t);
// The text of a valid date and time; an invalid one gives the empty text.
std::string FormatDateTime(const DateTime& t);
DateTimeParse ParseDateTime(std::string_view text);
// The local date and time now.
DateTime LocalNow();
// `to` minus `from`, in seconds, counted on the calendar and the clock face (a change to or from
// summer time in between is not counted).
int64_t SecondsBetween(const DateTime& from, const DateTime& to);

}  // namespace fc
