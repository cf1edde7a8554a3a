/*
 * Copies the text from left to right and puts values in as it goes; an inserted value is not
 * scanned again, so braces inside it stay.
 */
#include "game/util/text_placeholders.hpp"

namespace velora {

std::string TextPlaceholders::Fill(std::string_view text, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      size_t j = i + 1;
      size_t index = 0;
      bool overflow = false;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
        index = index * 10 + static_cast<size_t>(text[j] - '0');
        if (index > values.size()) overflow = true;  // stops growth on absurd indices
        ++j;
      }
      // "{}" fails the j > i + 1 test. After a failed match only the brace is copied.
      if (j > i + 1 && j < text.size() && text[j] == '}' && !overflow && index < values.size()) {
        out += values[index];
        i = j + 1;
        continue;
      }
    }
    out += text[i];
    ++i;
  }
  return out;
}

}  // namespace velora
