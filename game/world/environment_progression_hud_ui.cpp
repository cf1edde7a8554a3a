/*
 * Writes the title and builds the row of markers the first time the display is shown. hasBeenSetup
 * guards that work. Later Show calls change the visibility and the two stored numbers, but leave
 * title and markers as they were.
 */
#include "game/world/environment_progression_hud_ui.hpp"

#include "game/core/game_save_data.hpp"
#include "game/core/var.hpp"
#include "game/services/orvanta.hpp"
#include "game/util/localization_manager.hpp"

namespace velora {

// Takes over the templates alone, so the copy starts hidden and sets itself up on its own first
// Show.
EnvironmentProgressionHudUI::EnvironmentProgressionHudUI(const EnvironmentProgressionHudUI& other)
    : ComponentOf<EnvironmentProgressionHudUI>(other),
      envProgressionLevelTemplate(other.envProgressionLevelTemplate),
      finalLevelTemplate(other.finalLevelTemplate) {}

void EnvironmentProgressionHudUI::Show(int count, int current) {
  visible_ = true;
  levelCount = count;
  currentLevel = current;
  if (hasBeenSetup) return;
  hasBeenSetup = true;
  const GameSaveData& save = Var::gameSaveData();
  if (save.transitionLevelActive) {
    levelText = Orvanta::getLocalizedString("bonusLevel");
  } else {
    const std::string level = std::to_string(save.levelPack.overallLevel + 1);
    levelText = LocalizationManager::ParseString(Orvanta::getLocalizedString("levelX", {level}), {level});
  }
  Setup(levelCount - 1, currentLevel);
}

void EnvironmentProgressionHudUI::Setup(int n, int current) {
  envProgressionLevels.clear();
  for (int i = 0; i <= n + 1; ++i) {
    EnvironmentProgressionLevel marker = i <= n ? envProgressionLevelTemplate : finalLevelTemplate;
    marker.finalLevel = i > n;
    // With n = 3 the markers i = 0 to 4 land at -190, -95, 0, 95 and 190.
    marker.anchoredX = MARKER_SPACING * (static_cast<float>(i) - static_cast<float>(n + 1) / 2.0f);
    marker.color = i <= current ? marker.completeColor : marker.incompleteColor;
    envProgressionLevels.push_back(marker);
  }
}

}  // namespace velora
