/*
 * Turns calendar dates into the save files' text and back, and into a count of seconds that can be
 * compared and subtracted. Parsing moves one position through the text with two small readers and
 * checks the ranges only once the whole text has matched, so a caller gets a complete date or
 * nothing. The seconds rest on a day number worked out by arithmetic alone, without the platform's
 * time functions.
 */
#include "game/core/date_time.hpp"

#include <cstdio>
#include <ctime>

namespace velora {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : DAYS[month - 1];
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
long long DaysFromCivil(int year, int month, int day) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day
  // last. For 01/01/1970 this gives year 1969, era 4, yearOfEra 369, dayOfYear 306 and dayOfEra
  // 135080; 4 * 146097 + 135080 - 719468 is 0.
  year -= month <= 2 ? 1 : 0;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yearOfEra = year - era * 400;
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// Reads `minDigits`..`maxDigits` decimal digits at `pos`.
bool ReadNumber(std::string_view text, size_t& pos, int minDigits, int maxDigits, int& out) {
  int digits = 0;
  int value = 0;
  while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  // On failure `out` keeps its value but `pos` may already have moved, so a caller must give up
  // rather than retry.
  if (digits < minDigits) return false;
  out = value;
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

DateTime DateTime::TodayLocal() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  DateTime today;
  today.year = local.tm_year + 1900;
  today.month = local.tm_mon + 1;
  today.day = local.tm_mday;
  return today;
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view text) {
  DateTime d;
  size_t pos = 0;
  if (!ReadNumber(text, pos, 1, 2, d.month) || !Expect(text, pos, '/') || !ReadNumber(text, pos, 1, 2, d.day) ||
      !Expect(text, pos, '/') || !ReadNumber(text, pos, 4, 4, d.year))
    return std::nullopt;
  if (pos < text.size()) {
    if (!Expect(text, pos, ' ') || !ReadNumber(text, pos, 1, 2, d.hour) || !Expect(text, pos, ':') ||
        !ReadNumber(text, pos, 2, 2, d.minute))
      return std::nullopt;
    if (pos < text.size() && (!Expect(text, pos, ':') || !ReadNumber(text, pos, 2, 2, d.second)))
      return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  // The month is tested before the day because DaysInMonth indexes its table with it.
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) ||
      d.hour > 23 || d.minute > 59 || d.second > 59)
    return std::nullopt;
  return d;
}

std::string DateTime::ToInvariantString() const {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
  return text;
}

long long DateTime::SecondsSinceEpoch() const {
  return DaysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second;
}

}  // namespace velora
