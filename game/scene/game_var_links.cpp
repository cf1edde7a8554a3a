/*
 * Answers the save data's questions about the game by looking up the running scene through The at
 * each call and storing nothing itself. Where the scene's object is not there, an answer falls
 * back to authored content or start-up lists, or to zero, an empty string or no value. Callers can
 * therefore ask before a level exists. ApplySettings goes the other way and pushes saved settings
 * into the audio and the player.
 */
#include "game/scene/game_var_links.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/settings_save_data.hpp"
#include "game/core/the.hpp"
#include "game/racing/player.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/racing/skins/skin_catalog.hpp"
#include "game/track/resource_manager.hpp"
#include "game/world/track_content.hpp"
#include "game/track/velora_initializer.hpp"
#include "game/util/audio.hpp"
#include "game/track/track.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/world.hpp"

namespace velora {

int GameVarLinks::EnvironmentCount() const {
  if (The::resources) return static_cast<int>(The::resources->environments.size());
  return static_cast<int>(TrackContent::Get().environments.size());
}

int GameVarLinks::TutorialLevelCount() const {
  // An empty start-up list counts as absent; with no registry either, the answer is 0.
  if (!VeloraInitializer::tutorialLevels.empty()) return static_cast<int>(VeloraInitializer::tutorialLevels.size());
  return The::resources ? static_cast<int>(The::resources->levels.tutorialLevels.size()) : 0;
}

std::optional<VarLinks::VehicleSkin> GameVarLinks::FindVehicleSkin(const std::string& objectName) const {
  const PawnSkin* skin = PawnSkin::GetPawnSkin(objectName);
  if (!skin) return std::nullopt;
  const auto& rewards = CurrentSkins::Get().rewardItems;
  // Compared by address, not by name: the skin is a reward when this very object is in the list.
  const bool reward = std::find(rewards.begin(), rewards.end(), static_cast<const InventoryItem*>(skin)) != rewards.end();
  return VehicleSkin{skin->itemName(), reward};
}

std::vector<std::string> GameVarLinks::RewardItemNames() const {
  // Null entries are skipped, so the result can be shorter than the reward list and its indices
  // need not match.
  std::vector<std::string> names;
  for (const InventoryItem* item : CurrentSkins::Get().rewardItems)
    if (item) names.push_back(item->itemName());
  return names;
}

std::optional<Vec3> GameVarLinks::CameraPosition() const {
  // The game camera's own transform: it exists from the level's build on, and moves in the
  // physics step where the effects ask about it.
  if (The::camera) return The::camera->transform().position();
  // Before the game camera exists the engine's main camera answers, and with neither the caller
  // gets no position.
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  return camera->transform().position();
}

std::string GameVarLinks::CurrentRhythmString() const {
  // An empty string stands both for no track yet and for a track without a rhythm.
  return The::world && The::world->track ? The::world->track->rhythmString : std::string();
}

// The count is static, so it works without a state machine in the scene.
void GameVarLinks::CountLevelCompleted() { ++GameLogic::levelsCompletedInSession; }

int GameVarLinks::RandomizedContentLevel() const {
  return The::gameLogic ? The::gameLogic->randomizedContentLevel : 0;
}

std::vector<std::string> GameVarLinks::TrackRhythms() const { return VeloraInitializer::trackRhythms; }
std::vector<std::string> GameVarLinks::BonusTrackRhythms() const { return VeloraInitializer::bonusTrackRhythms; }

void GameVarLinks::ApplySettings(const SettingsSaveData& settings) {
  Audio::SetSoundEnabled(settings.audioEnabled);
  Audio::SetMusicEnabled(settings.musicEnabled);
  // The race under way (or the parked vehicle of the menu) drives by the new settings at once.
  if (Player* player = The::player) {
    // The player keeps its own copies of these two values, so a later change reaches it through
    // another call of this method.
    player->autoThrottle = settings.autoThrottleEnabled;
    player->steerSensitivity = settings.steerSensitivity;
  }
}

}  // namespace velora
