/*
 * Turns a number into short display text: a mantissa of few digits followed by a suffix for its
 * power of 1000. The double overload does the work, picking the group, building the suffix and
 * then rounding and printing the mantissa; the float overload and ShortNumber forward to it.
 * Negative and non-finite input prints as zero.
 */
#include "game/economy/number_format.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace velora {
namespace {

constexpr const char* UNITS[10] = {"", "u", "d", "t", "q", "Q", "s", "S", "o", "n"};
constexpr const char* TENS[10] = {"", "D", "V", "T", "q", "Q", "s", "S", "O", "N"};
// 10^(3*102) is the last group a double reaches.
constexpr int LAST_GROUP = 102;

std::string Suffix(int group) {
  switch (group) {
    case 0: return "";
    case 1: return "K";
    case 2: return "M";
    case 3: return "B";
    case 100: return "C";
    case 101: return "uC";
    case 102: return "dC";
    default: break;
  }
  // Groups from 4 up join a unit and a ten: group 12 gives index 11, so "u" and "D" make "uD".
  const int index = group - 1;
  std::string suffix = UNITS[index % 10];
  if (group >= 11) suffix += TENS[index / 10];
  return suffix;
}

double RoundTo(double value, int decimals, RoundingType rounding) {
  const double scale = std::pow(10.0, decimals);
  switch (rounding) {
    case RoundingType::Up: return std::ceil(value * scale) / scale;
    case RoundingType::Down: return std::floor(value * scale) / scale;
    case RoundingType::Default: break;
  }
  return value;
}

}  // namespace

std::string GetNumberWithSuffix(double num, int maxPrecision, bool useSpace, float suffixSize, bool smallSuffix,
                                RoundingType rounding) {
  if (!std::isfinite(num)) num = 0.0;
  int group = 0;
  if (num > 0.0) {
    // For 1500000 the exponent is 6, so the group is 2 and the mantissa 1.5.
    const double exponent = std::floor(std::log10(num));
    group = std::clamp(static_cast<int>(std::max(0.0, exponent / 3.0)), 0, LAST_GROUP);
  }
  std::string suffix = Suffix(group);
  // Case is changed before the size tag is wrapped round, so the tag keeps its lower case.
  for (char& c : suffix)
    c = static_cast<char>(smallSuffix ? std::tolower(static_cast<unsigned char>(c))
                                      : std::toupper(static_cast<unsigned char>(c)));
  if (!suffix.empty()) {
    // A suffixSize of exactly -1 means no size tag.
    if (suffixSize != -1.0f) {
      char tag[32];
      std::snprintf(tag, sizeof tag, "<size=%g>", static_cast<double>(suffixSize));
      suffix = tag + suffix + "</size>";
    }
    if (useSpace) suffix = " " + suffix;
  }

  // Rounded to three decimals half to even, as the mantissa is kept.
  double value = std::max(0.0, std::nearbyint(num / std::pow(10.0, 3 * group) * 1000.0) / 1000.0);
  if (!std::isfinite(value)) value = 0.0;

  int decimals = std::max(0, maxPrecision);
  // Values up to 100 print whole; above that, larger mantissas get fewer decimals, and
  // maxPrecision counts only below 10.
  if (num <= 100.0 || value >= 100.0)
    decimals = 0;
  else if (value >= 10.0)
    decimals = 1;
  // Default leaves the value as it is, so snprintf does the final rounding.
  value = RoundTo(value, decimals, rounding);

  char digits[64];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
  return digits + suffix;
}

std::string GetNumberWithSuffix(float num, int maxPrecision, bool useSpace, float suffixSize, bool smallSuffix,
                                RoundingType rounding) {
  return GetNumberWithSuffix(static_cast<double>(num), maxPrecision, useSpace, suffixSize, smallSuffix, rounding);
}

// For example, 12345 becomes "12.3K".
std::string ShortNumber(double num) { return GetNumberWithSuffix(num, 1, false, -1.0f, false, RoundingType::Default); }

}  // namespace velora
