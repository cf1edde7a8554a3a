#pragma once
// Composite placeholders "{0}", "{1}", ... in display texts.
#include <string>
#include <string_view>
#include <vector>

namespace velora {

class TextPlaceholders {
 public:
  // Replaces every "{i}" with values[i]. A placeholder without a value ("{7}" with three
  // values), a format suffix ("{0:N}") or a stray brace is left as written: a text with a
  // typo must still show, never throw.
  static std::string Fill(std::string_view text, const std::vector<std::string>& values);
};

}  // namespace velora
