/*
 * Brings loaded numbers, texts and lists into range in place; a value already in range stays
 * untouched and logs nothing. Each change goes through Warn, which counts and logs it, so the
 * count matches the warnings. The single-precision and text-list overloads build on the others.
 */
#include "game/core/loaded_values.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"

namespace velora {
namespace {

std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

template <class T>
bool ClampInPlace(T& value, T low, T high) {
  // NaN fails both comparisons and would pass as unchanged, so the double Clamp handles it
  // beforehand.
  if (value < low) value = low;
  else if (value > high) value = high;
  else return false;
  return true;
}

}  // namespace

void LoadedValues::Warn(const std::string& field, const std::string& held, const std::string& now) {
  ++changed_;
  Log::Warning(fileName_ + ": field '" + field + "' " + held + ", " + now);
}

void LoadedValues::Clamp(const std::string& field, int& value, int low, int high) {
  const int held = value;
  if (ClampInPlace(value, low, high)) Warn(field, "held " + std::to_string(held), "set to " + std::to_string(value));
}

void LoadedValues::Clamp(const std::string& field, float& value, float low, float high, float fallback) {
  double wide = value;
  Clamp(field, wide, low, high, fallback);
  value = static_cast<float>(wide);
}

void LoadedValues::Clamp(const std::string& field, double& value, double low, double high, double fallback) {
  const double held = value;
  if (!std::isfinite(value)) {
    value = fallback;
    Warn(field, "held " + Number(held), "set to " + Number(value));
    return;
  }
  if (ClampInPlace(value, low, high)) Warn(field, "held " + Number(held), "set to " + Number(value));
}

void LoadedValues::Bound(const std::string& field, std::string& text, std::size_t most) {
  if (text.size() <= most) return;
  const std::size_t held = text.size();
  // text[cut] is the first byte dropped; while it continues a character, the cut moves back to
  // that character's first byte. With most = 4, "abc" plus a two-byte character keeps 3 bytes.
  std::size_t cut = most;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  text.resize(cut);
  Warn(field, "held " + std::to_string(held) + " bytes of text", "kept the first " + std::to_string(cut));
}

void LoadedValues::Bound(const std::string& field, std::vector<std::string>& list, std::size_t most,
                         std::size_t mostBytesEach) {
  // Shortening the list first limits the loop, and its warnings, to `most` entries.
  Bound<std::string>(field, list, most);
  for (std::size_t i = 0; i < list.size(); ++i) Bound(field + "[" + std::to_string(i) + "]", list[i], mostBytesEach);
}

}  // namespace velora
