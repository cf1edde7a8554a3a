/*
 * Fills a label from the localized table, retrying from Update each frame until Apply first
 * succeeds.
 */
#include "game/screens/localized_label.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/services/orvanta.hpp"

namespace velora {

bool LocalizedLabel::Apply() {
  if (!label) label = gameObject().GetComponent<UiText>();
  if (!label || Orvanta::initializedProgress() < 1.0f) return false;
  label->text = Orvanta::getLocalizedString(key, values);
  applied_ = true;
  return true;
}

void LocalizedLabel::Update() {
  // Once applied_ is set, a changed key or changed values show only after another call to Apply.
  if (!applied_) Apply();
}

LocalizedLabel& LocalizedLabel::Attach(UiText& text, const std::string& key) {
  LocalizedLabel& localized = text.gameObject().AddComponent<LocalizedLabel>();
  localized.key = key;
  localized.label = &text;
  if (!localized.Apply()) text.text.clear();
  return localized;
}

}  // namespace velora
