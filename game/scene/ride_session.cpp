#include "game/scene/ride_session.hpp"

#include "engine/core/time.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/game_logic.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/physics_settings.hpp"
#include "game/scene/game_scene_links.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

RideSession::RideSession(Engine& engine, int level)
    : engine_(engine), physics_(std::make_unique<ScenePhysics>(engine)) {
  GameSceneLinks::Install();
  PhysicsSettings::Apply();
  const int index = level > 1 ? level - 1 : 0;
  links_.counters.overallLevel = index;
  links_.counters.tutorialLevel = index;
  links_.counters.basicLevel = index;
  links_.startUp = &startUp_;
  gameLogic_ = &engine.scene().CreateGameObject("GameLogic").AddComponent<GameLogic>();
  gameLogic_->groundLayers = static_cast<int>(TrackContent::Get().groundLayers);
  level_ = BuildTrackLevel(engine.scene(), links_, TrackContent::RacerControl::Plain);
  // The state machine wakes into the main menu at its first frame; the race starts after it.
  engine_.Frame(Time::fixedDeltaTime());
}

RideSession::~RideSession() = default;

Pawn* RideSession::player() const { return level_.track ? AsPawn(level_.track->player) : nullptr; }

void RideSession::Start() {
  // The pieces wait switched off for the player's culling; this ride shows the whole track.
  for (TrackPiece* piece : level_.track->allTrackPieces) piece->SetActive(true);
  gameLogic_->SetCurrentGameState(GameLogic::GameState::Gameplay);
  // Only the player rides: the opponents wait at their places for their driver.
  if (Pawn* racer = player()) racer->StartRacing();
  started_ = true;
  startedAt_ = Time::time();
}

void RideSession::Frame(float frameTime) {
  engine_.Frame(frameTime);
  const Pawn* racer = player();
  if (!racer) return;
  if (racer->dead && !wasDead_) ++deaths_;
  wasDead_ = racer->dead;
}

bool RideSession::finished() const {
  const Pawn* racer = player();
  return racer && racer->raceFinished;
}

double RideSession::elapsed() const { return started_ ? Time::time() - startedAt_ : 0.0; }

}  // namespace velora
