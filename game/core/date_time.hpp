#pragma once
// A calendar date and time of day as the save files keep it: the culture-invariant pattern
// "MM/dd/yyyy HH:mm:ss" (05/12/2021 00:00:00), the same on every device whatever its locale.
#include <optional>
#include <string>
#include <string_view>

namespace velora {

struct DateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  // The device's local calendar date, at midnight.
  static DateTime TodayLocal();
  // Reads "M/d/yyyy" optionally followed by " H:mm" or " H:mm:ss" (one or two digits for
  // month, day and hour). Nothing for any other text or an impossible date.
  static std::optional<DateTime> ParseInvariant(std::string_view text);

  std::string ToInvariantString() const;
  // Seconds since 01/01/1970 00:00:00 on the same calendar, ignoring time zones: enough to
  // compare and subtract two local times.
  long long SecondsSinceEpoch() const;

  bool operator==(const DateTime&) const = default;
};

}  // namespace velora
