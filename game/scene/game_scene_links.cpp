/*
 * Carries out the state machine's requests on whatever the current scene holds: camera, world,
 * screens, player, opponents, sounds. The object keeps no state and looks its targets up through
 * The on every call, so one instance serves scene after scene. A request whose target is absent is
 * skipped, and a question about it gets a neutral answer such as 0, false or null. Install has to
 * run before the state machine can reach the scene this way.
 */
#include "game/scene/game_scene_links.hpp"

#include "engine/scene/game_object.hpp"
#include "game/core/the.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/racing/player.hpp"
#include "game/racing/race_logic.hpp"
#include "game/screens/currency_display_view.hpp"
#include "game/track/resource_manager.hpp"
#include "game/ui/game_fade.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/secret_menu.hpp"
#include "game/ui/hud_ui.hpp"
#include "game/util/audio.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/audio_manager.hpp"
#include "game/world/environment_progression_hud_ui.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/world.hpp"

namespace velora {
namespace {

// The opponent at `index` of the race logic's list; none outside it or without a race logic.
Opponent* OpponentAt(int index) {
  // Every opponent method goes through this check, so callers may pass an index without knowing
  // the size of the list. With three opponents, 0 to 2 are found, while -1 and 3 give null.
  const RaceLogic* race = The::raceLogic;
  if (!race || index < 0 || index >= static_cast<int>(race->opponents.size())) return nullptr;
  return race->opponents[static_cast<size_t>(index)];
}

}  // namespace

void GameSceneLinks::Install() {
  // Static, so the reference handed to GameLogic stays valid for the rest of the run; calling
  // Install again passes the same object.
  static GameSceneLinks links;
  GameLogic::SetSceneLinks(links);
}

void GameSceneLinks::CameraGameStateChanged(GameLogic::GameState newState) {
  if (The::camera) The::camera->GameStateChanged(newState);
}

void GameSceneLinks::ShakeCamera(float duration, float position, float roll) {
  if (The::camera) The::camera->Shake(duration, position, roll);
}

void GameSceneLinks::StopCameraSpeedParticles() {
  if (The::camera) The::camera->StopSpeedParticles();
}

// Null without a camera. The pointer leads into the current camera and must not be used after that
// camera is gone.
const Transform* GameSceneLinks::CameraTransform() const { return The::camera ? &The::camera->transform() : nullptr; }

// Null both without a world and when the world has no holder set, so callers have to allow for it.
Transform* GameSceneLinks::GarbageHolder() const { return The::world ? The::world->garbageHolder : nullptr; }

// The one screen request with a fallback: without the game UI the closing fade is still started,
// directly through GameFade.
void GameSceneLinks::PlayCloseGameFade() {
  if (The::gameUI)
    The::gameUI->PlayCloseGameFade();
  else
    GameFade::PlayClose(nullptr);
}

void GameSceneLinks::GameStateSwitched(GameLogic::GameState newState) {
  if (The::gameUI) The::gameUI->GameStateSwitched(newState);
}

void GameSceneLinks::StartFpsCount() { SecretMenu::StartFpsCount(); }

void GameSceneLinks::StopFpsCount() { SecretMenu::StopFpsCount(); }

void GameSceneLinks::ToggleEscape() {
  if (The::gameUI) The::gameUI->ToggleEscape();
}

void GameSceneLinks::HideCurrency(bool useAnimation) {
  if (The::gameUI) The::gameUI->HideCurrency(useAnimation);
}

void GameSceneLinks::UnhideCurrency(bool showGems) {
  if (The::gameUI) The::gameUI->UnhideCurrency(showGems);
}

void GameSceneLinks::RefreshCurrencyDisplay() {
  // The UI can exist without its currency display, so both are tested.
  if (The::gameUI && The::gameUI->currency) The::gameUI->currency->Refresh();
}

// Switches the screen from the environment progress display to the race displays. The display and
// the key counter are optional parts of the UI and are tested one by one; without the UI nothing
// happens.
void GameSceneLinks::ShowRaceDisplays() {
  GameUI* ui = The::gameUI;
  if (!ui) return;
  if (ui->environmentProgressionHud) ui->environmentProgressionHud->Hide();
  ui->ShowProgressBar();
  ui->ShowPlaceText();
  if (ui->keys) ui->keys->SetActive(true);
}

void GameSceneLinks::ShowTutorialFinger() {
  if (The::gameUI && The::gameUI->hud) The::gameUI->hud->ShowTutorialFinger();
}

void GameSceneLinks::RefreshDebugReadout() {
  if (The::gameUI && The::gameUI->hud) The::gameUI->hud->RefreshDebug();
}

bool GameSceneLinks::PlayerExists() const { return The::player != nullptr; }

void GameSceneLinks::StartPlayer() {
  if (The::player) The::player->StartGame();
}

// 0 stands for no player, so a caller must not take it for a place in the race.
int GameSceneLinks::PlayerRacePosition() const { return The::player ? The::player->racePosition : 0; }

// False without a player, so nothing waits for a grab that cannot happen.
bool GameSceneLinks::PlayerFinishGrabPending() const { return The::player && The::player->grabbedOnFinish; }

double GameSceneLinks::PlayerCoins() const { return The::player ? The::player->coins : 0.0; }

int GameSceneLinks::OpponentCount() const {
  return The::raceLogic ? static_cast<int>(The::raceLogic->opponents.size()) : 0;
}

// An index outside the list is ignored, so no opponent starts and no error is raised.
void GameSceneLinks::StartOpponentRacing(int opponent, float delay) {
  if (Opponent* o = OpponentAt(opponent)) o->StartRacing(delay);
}

// As for the player, 0 means there is no such opponent.
int GameSceneLinks::OpponentRacePosition(int opponent) const {
  const Opponent* o = OpponentAt(opponent);
  return o ? o->racePosition : 0;
}

void GameSceneLinks::SetOpponentCoins(int opponent, double coins) {
  // The amount is narrowed to float, which holds every whole number exactly only up to 16,777,216.
  if (Opponent* o = OpponentAt(opponent)) o->coins = static_cast<float>(coins);
}

// Counts the entries of the pawn list, a different list from the one OpponentCount measures.
int GameSceneLinks::PawnCount() const {
  return The::raceLogic ? static_cast<int>(The::raceLogic->pawns.size()) : 0;
}

// Sets the source up but does not start it. Both failing checks come before the first change, so
// on false the source is exactly as the caller passed it.
bool GameSceneLinks::PrepareMenuMusic(AudioSource& source, bool bonusLevel) {
  const ResourceManager* resources = The::resources;
  if (!resources) return false;
  const AudioGroup* group = bonusLevel ? resources->sounds.bonusTrackLoop : resources->sounds.mainMenuLoop;
  if (!group || !group->HasClips()) return false;
  // A group without a mixer of its own plays through the music group.
  source.SetOutputAudioMixerGroup(group->mixerAttach ? group->mixerAttach : &AudioManager::MusicGroup());
  source.SetClip(group->GetClip());
  source.SetLoop(true);
  source.SetPriority(0);  // the music keeps its voice however busy the race gets
  return true;
}

void GameSceneLinks::PlayRaceStartSound() {
  if (The::resources) Audio::PlayClip(The::resources->sounds.raceStart, 1.0f, 1.0f, false);
}

// Turns off both the visible skid effect and its sound for every pawn in the race. Empty entries
// and pawns without effects are passed over.
void GameSceneLinks::StopSkiddingSounds() {
  if (!The::raceLogic) return;
  for (Pawn* pawn : The::raceLogic->pawns)
    if (pawn && pawn->effects) {
      pawn->effects->ToggleSkidEffect(false);
      pawn->effects->ToggleSkiddingSound(false);
    }
}

// Null without a resource registry, so the caller needs to handle having no material.
MaterialPtr GameSceneLinks::FlashMaterial() const {
  return The::resources ? The::resources->materials.whiteFlash : nullptr;
}

}  // namespace velora
