/*
 * Looks every answer up at call time and caches nothing, so a count can change once a scene's
 * registry exists.
 */
#include "game/core/game_var_links.hpp"

#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/velora_initializer.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track_content.hpp"

namespace velora {

int GameVarLinks::EnvironmentCount() const {
  if (The::resources) return static_cast<int>(The::resources->environments.size());
  return static_cast<int>(TrackContent::Get().environments.size());
}

int GameVarLinks::TutorialLevelCount() const {
  // A non-empty start-up list wins even over an existing registry; with neither, the count is 0.
  if (!VeloraInitializer::tutorialLevels.empty()) return static_cast<int>(VeloraInitializer::tutorialLevels.size());
  return The::resources ? static_cast<int>(The::resources->levels.tutorialLevels.size()) : 0;
}

void GameVarLinks::CountLevelCompleted() { ++GameLogic::levelsCompletedInSession; }

int GameVarLinks::RandomizedContentLevel() const {
  // Without a state machine the answer is 0, which callers cannot tell from a real level 0.
  return The::gameLogic ? The::gameLogic->randomizedContentLevel : 0;
}

std::vector<std::string> GameVarLinks::TrackRhythms() const { return VeloraInitializer::trackRhythms; }
std::vector<std::string> GameVarLinks::BonusTrackRhythms() const { return VeloraInitializer::bonusTrackRhythms; }

}  // namespace velora
