#pragma once
// Resolves the plural and ordinal markup of display texts that carry a number.
//
// A markup group is "[index;rules;default]": `index` picks the variable that decides the form,
// `rules` is a comma-separated list of selector=form, `default` is used when no rule matches.
// A selector is a number n or a range lo-hi (both ends included); a leading "*" compares last
// digits (the number and the bounds modulo 10). Rules are tried in order, so exceptions go
// first: "{0}[0;11-13=th,*1=st,*2=nd,*3=rd;th]" reads 1st, 2nd, 11th, 21st.
//
// Malformed markup never stops the caller: the group becomes the empty string and one error
// line is logged.
#include <string>
#include <string_view>
#include <vector>

namespace velora {

class LocalizationManager {
 public:
  static LocalizationManager& Instance();

  // Fills "{0}", "{1}", ... from `vars`, then replaces each markup group by its chosen form.
  static std::string ParseString(std::string_view key, const std::vector<std::string>& vars);
  // Without variables there is nothing to decide by: the text comes back as it is.
  static std::string ParseString(std::string_view key);

  // The form chosen by one markup group (brackets included).
  static std::string ParsePluralization(std::string_view suffix, const std::vector<std::string>& vars);

  // The ordinal suffix of a place label: `localizedText` (placeholders filled with `number` or
  // not yet filled) is parsed with `number` as its only variable, then every occurrence of the
  // number's digits is removed, so "{0}[0;1=st,2=nd,3=rd;th]" gives "nd" for 2.
  static std::string NumberSuffix(std::string_view localizedText, int number);
};

}  // namespace velora
