/*
 * Copies race state into the HUD's widgets. Setup writes the texts that stay fixed for a level,
 * Refresh and Update bring the player's progress to the bar, and RefreshDebug fills the speed
 * read-out. Widget pointers are tested before use, so a HUD with parts left unset still runs. The
 * finger hint is a timed sequence that runs on the game logic, not on this component.
 */
#include "game/ui/hud_ui.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/anim/animator.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/player.hpp"
#include "game/racing/race_logic.hpp"
#include "game/services/orvanta.hpp"

namespace velora {
namespace {

std::string OneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

const int HudUI::HIDE_TRIGGER = Animator::StringToHash("Hide");

void HudUI::Setup() {
#ifdef NDEBUG
  SetActive(debugContent, false);
#else
  SetActive(debugContent, true);
#endif
  SetActive(tutorialFinger, false);
  // The stored level counts from zero, so a stored 0 is shown as "1".
  if (levelText) levelText->text = std::to_string(Var::gameSaveData().levelPack.overallLevel + 1);
  if (placeText && The::gameLogic && The::gameLogic->tutorial)
    placeText->text = "<size=60>" + Orvanta::getLocalizedString("practiceRace") + "</size>";
}

void HudUI::Refresh() {
  if (progressBar && The::player) progressBar->fillAmount = std::clamp(The::player->raceProgress, 0.0f, 1.0f);
  UpdatePlaceText();
}

void HudUI::UpdatePlaceText() {
  if (!placeText || !The::player || !The::raceLogic) return;
  // Returning here keeps the practice label that Setup wrote from being replaced by a place, and
  // leaves the text alone during a transition level.
  if ((The::gameLogic && The::gameLogic->tutorial) || Var::gameSaveData().transitionLevelActive) return;
  // Race positions count from one: position 1 reads entry 0. A position of 0, or one past the end
  // of the list, leaves the old text standing.
  const int index = The::player->racePosition - 1;
  const std::vector<std::string>& places = The::raceLogic->placeStrings;
  if (index >= 0 && index < static_cast<int>(places.size())) placeText->text = places[static_cast<size_t>(index)];
}

void HudUI::Update() {
  // The hierarchy test also covers a hidden parent, so no fill is computed for a bar that is not
  // on screen.
  if (progressBarObject && progressBarObject->activeInHierarchy() && progressBar && The::player)
    progressBar->fillAmount = std::clamp(The::player->raceProgress, 0.0f, 1.0f);
}

void HudUI::ShowProgressBar() { SetActive(progressBarObject, true); }
void HudUI::HideProgressBar() { SetActive(progressBarObject, false); }
void HudUI::ShowPlaceText() {
  if (placeText) placeText->gameObject().SetActive(true);
}
void HudUI::HidePlaceText() {
  if (placeText) placeText->gameObject().SetActive(false);
}

void HudUI::ShowTutorialFinger() {
  if (!tutorialFinger) return;
  tutorialFinger->SetActive(true);
  if (The::gameLogic) The::gameLogic->StartSequence(TutorialFingerSequence());
}

Sequence HudUI::TutorialFingerSequence() {
  // Both pointers are copied when the sequence begins, so changing the fields later does not
  // redirect a running hint. The finger goes inactive about 2.5 + 0.5 = 3 seconds after that.
  GameObject* finger = tutorialFinger;
  UiAnimator* animator = tutorialFingerAnimator;
  co_await WaitSeconds{FINGER_SECONDS};
  if (animator) animator->animator().SetTrigger(HIDE_TRIGGER);
  co_await WaitSeconds{FINGER_HIDE_SECONDS};
  finger->SetActive(false);
}

void HudUI::RefreshDebug() {
  const Player* player = The::player;
  if (!player) return;
  const float max = player->GetMaxSpeed();
  // A maximum of zero gives an empty bar instead of a division by zero. A forward speed of 15 with
  // a maximum of 30 fills half, and rolling backwards clamps to 0.
  if (speedBarImage) speedBarImage->fillAmount = max > 0.0f ? std::clamp(player->velocity.z / max, 0.0f, 1.0f) : 0.0f;
  if (speedText) speedText->text = OneDecimal(player->velocity.z) + "/" + OneDecimal(max);
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  if (AddedDownHillText)
    AddedDownHillText->text =
        "Downhill Max: " + OneDecimal(player->addedDownhillMaxSpeed) + "/" + OneDecimal(config.pawnSpeedDownhillMax);
  if (addedTempMaxText)
    addedTempMaxText->text =
        "Boost Max: " + OneDecimal(player->addedTempMaxSpeed) + "/" + OneDecimal(config.pawnSpeedTempBoost);
}

}  // namespace velora
