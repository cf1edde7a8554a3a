#pragma once
// A label whose text is a key of the localized table. The publisher services bring the table
// as they start up, so a label built before then shows nothing until the text is there, and
// never the bare key.
#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace velora {

class UiText;

class LocalizedLabel : public ComponentOf<LocalizedLabel> {
 public:
  std::string key;
  std::vector<std::string> values;
  UiText* label = nullptr;  // the UiText on the same object when not set

  // Puts the localized text in the label now when the table is there; true when it did.
  bool Apply();
  // Gives `label` the text of `key`, now or as soon as the table arrives.
  static LocalizedLabel& Attach(UiText& label, const std::string& key);

 protected:
  void Update() override;

 private:
  bool applied_ = false;
};

}  // namespace velora
