/*
 * Drives a pawn without input and keeps its floating label current. Each fixed step runs the
 * shared pawn step first, then picks cheap mode, steering and throttle, and then applies the drag,
 * so a heading chosen now turns the pawn in the next step. Place changes feed back into the drag
 * through SetRacePosition. The decisions themselves come from OpponentRules; this code supplies
 * them with scene data and stores the results in the pawn's fields.
 */
#include "game/racing/opponent.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_logic_links.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/opponent_rules.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/racing/player.hpp"
#include "game/racing/race_logic.hpp"
#include "game/racing/racer_model.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/racing/skins/skin_catalog.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/path_node.hpp"
#include "game/track/surface.hpp"
#include "game/track/track.hpp"
#include "game/track/track_links.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_content.hpp"

namespace velora {
namespace {

GameLogic::GameState CurrentState() {
  return The::gameLogic ? The::gameLogic->CurrentGameState() : GameLogic::GameState::None;
}

}  // namespace

// The label pointer stays null so that Awake finds the copy's own label instead of sharing the
// template's.
Opponent::Opponent(const Opponent& other)
    : ComponentOf<Opponent, Pawn>(other), type(other.type), racePlaceCanvas(nullptr), labelColor(other.labelColor) {}

void Opponent::Awake() {
  Pawn::Awake();
  if (!racePlaceCanvas) {
    Transform* label = FindInTree(transform(), RacerModel::PLACE_LABEL_NAME);
    racePlaceCanvas = label ? &label->gameObject() : nullptr;
  }
  if (!racePlaceCanvas) return;
  racePlaceCanvasGroup = racePlaceCanvas->GetComponent<CanvasGroup>();
  const Transform& label = racePlaceCanvas->transform();
  if (Transform* place = FindInTree(label, RacerModel::PLACE_TEXT_NAME)) racePlaceLabel = place->gameObject().GetComponent<UiText>();
  if (Transform* name = FindInTree(label, RacerModel::NAME_TEXT_NAME)) nameLabel = name->gameObject().GetComponent<UiText>();
}

void Opponent::Start() {
  Pawn::Start();
  const auto& teams = CurrentSkins::Get().teamSkins;
  SetTeamSkin(teams.empty() ? nullptr : teams.front());
  SetSkin(PawnSkin::GetRandomPawnSkin());
  if (track && track->links && track->links->currentVariation) labelColor = track->links->currentVariation->pawnInfoColor;
  accelerationSpeed = Orvanta::gameConfig().opponentAccelerationSpeed;
}

// Without a player its own z makes the gap 0, which keeps it out of cheap mode.
float Opponent::PlayerZ() const {
  const Pawn* player = The::player;
  return player ? player->position.z : position.z;
}

void Opponent::FixedUpdate() {
  if (isStatic) return;
  const float dt = Time::fixedDeltaTime();
  accelerating = false;
  PawnStep(dt);
  if (!dead) {
    SwitchCheapMode(OpponentRules::CheapMode(position.z, PlayerZ(), raceFinished));
    if (driving) DriverAI(dt);
    LimitVelocity(dt);
    if (cheapMode) return;
    // In the air over the half-pipe the heading follows the sideways velocity, replacing the one
    // DriverAI just chose.
    if (!grounded && physicsMode == PhysicsMode::HalfPipe)
      directionTarget = math::Clamp(velocity.x, -MAX_TURN_ANGLE, MAX_TURN_ANGLE);
  }
  if (cheapMode) return;
  UpdateLabel();
}

void Opponent::UpdateLabel() {
  const Vec3 labelPosition = infoPoint ? infoPoint->position() : transform().position();
  const Transform* const camera = GameLogic::links().CameraTransform();
  // No camera counts as one 10000 away, beyond the 64 limit, so the label hides.
  const Vec3 cameraPosition = camera ? camera->position() : labelPosition + Vec3(0, 0, -1e4f);
  const float distance = glm::length(labelPosition - cameraPosition);
  if (OpponentRules::LabelInRange(distance) && !dead) {
    const GameLogic::GameState state = CurrentState();
    // The state matters only for turning the label on; one already up stays while it is in range
    // and the pawn lives.
    if (!labelShown && (state == GameLogic::GameState::Gameplay || state == GameLogic::GameState::MainMenu)) {
      labelShown = true;
      if (racePlaceCanvas) racePlaceCanvas->SetActive(true);
    }
    labelAlpha = OpponentRules::LabelAlpha(distance);
    RefreshLabelWidgets();
    if (racePlaceCanvas) {
      // Above the crown for the leader.
      const float h = racePosition == 1 ? 1.3f : 0.7f;
      Transform& label = racePlaceCanvas->transform();
      label.SetPosition(labelPosition + transform().rotation() * Vec3(0.0f, h, 0.0f));
      if (camera) label.SetRotation(camera->rotation());
    }
  } else if (labelShown) {
    labelShown = false;
    if (racePlaceCanvas) racePlaceCanvas->SetActive(false);
  }
}

void Opponent::RefreshLabelWidgets() {
  if (racePlaceCanvasGroup) racePlaceCanvasGroup->alpha = labelAlpha;
  for (UiText* text : {racePlaceLabel, nameLabel})
    if (text) text->color = labelColor;
  if (racePlaceLabel && racePlaceLabel->text != racePlaceText) racePlaceLabel->text = racePlaceText;
  if (nameLabel && nameLabel->text != nameText) nameLabel->text = nameText;
}

void Opponent::DriverAI(float dt) {
  if (cheapMode) {
    Accelerate(dt, 1.0f, false);
    directionTarget = 0.0f;
    return;
  }
  // AvoidObstacle only raises this flag, so it must be cleared first; if several obstacles are in
  // the way, the last one tested gives the heading.
  obstacleInTheWay = false;
  for (TrackPiece* piece : {currentTrackPiece, nextTrackPiece}) {
    if (!piece || !piece->trackPieceContent) continue;
    for (const Obstacle* obstacle : piece->trackPieceContent->obstacles)
      if (obstacle) AvoidObstacle(*obstacle);
  }
  if (!obstacleInTheWay) directionTarget = OpponentRules::FreeHeading(position.x, randomDirection);
  Accelerate(dt, 1.0f, false);
}

void Opponent::AvoidObstacle(const Obstacle& obstacle) {
  if (!obstacle.gameObject().activeInHierarchy()) return;
  const Transform& o = obstacle.transform();
  const Vec3 centre = o.TransformPoint(obstacle.avoidanceCenter);
  const Vec3 here = transform().position();
  if (glm::length(centre - here) > obstacle.avoidanceRadius) return;
  const Vec3 preferred = o.rotation() * (o.lossyScale() * obstacle.preferredAvoidanceDirection);
  // Aiming at the centre less the preferred offset makes the swerve go the preferred way: with the
  // centre 10 ahead and an offset of 1 to the right, the point lies left of the path and the
  // heading is +60, to the right.
  const Vec3 a = math::Normalized(centre - preferred - here);
  if (const auto heading = OpponentRules::AvoidanceHeading(transform().forward(), transform().right(), a)) {
    obstacleInTheWay = true;
    directionTarget = *heading;
  }
}

void Opponent::SetZDamping(bool setWithLerp) {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  chosenZDamping = OpponentRules::PickDrag(racePosition == 1, config.opponentMinDrag, config.opponentMaxDrag,
                                           Random::Global());
  if (setWithLerp) {
    zDamping = 0.0f;
    // An older ramp must stop, or two would write zDamping at once.
    zDampingRamp_.Stop();
    zDampingRamp_ = StartSequence(ZDampingRamp());
  } else if (!zDampingRamp_.IsRunning()) {
    // During a ramp the new pick is only stored; the ramp reads it on its next frame.
    zDamping = chosenZDamping;
  }
}

Sequence Opponent::ZDampingRamp() {
  float t = 0.0f;
  while (t < 1.0f) {
    co_await WaitFrame{};
    t += Time::deltaTime() / 5.0f;
    // Halfway, a pick of 0.4 gives 0.2; if the pick drops to 0.2 then, the drag falls to 0.1.
    zDamping = math::Lerp(0.0f, chosenZDamping, t);
  }
}

void Opponent::LimitVelocity(float dt) {
  Pawn::LimitVelocity(dt);
  if (raceFinished) velocity.x -= 2.0f * velocity.x * dt;
  // The drag picked for the place works only under throttle; coasting on the ground, not downhill,
  // brakes at a fixed rate of 2 per second, 4 % in a 0.02 s step.
  if (accelerating)
    velocity.z -= velocity.z * zDamping * dt;
  else if (grounded && !movingDownhill && !cheapMode)
    velocity.z -= 2.0f * velocity.z * dt;
}

float Opponent::GetBaseAcceleration() const {
  // No nodes gives 0, which BaseAcceleration takes as the start of the track, so the throttle does
  // not fade.
  const float last = track && !track->pathNodes.empty() ? track->pathNodes.back()->position : 0.0f;
  return OpponentRules::BaseAcceleration(Var::gameSaveData().playerSkill, Orvanta::gameConfig().minSpeedDistanceModifier,
                                         position.z, last);
}

void Opponent::SetRacePosition(int newPos, bool /*force*/) {
  if (raceFinished) return;
  const int old = racePosition;
  Pawn::SetRacePosition(newPos, false);
  if (The::raceLogic && racePosition >= 1 && racePosition <= static_cast<int>(The::raceLogic->placeStrings.size()))
    racePlaceText = The::raceLogic->placeStrings[static_cast<size_t>(racePosition - 1)];
  // Compares the place the base call left in the field. A follower's drag is random, so drawing
  // again for an unchanged place would make it jump.
  if (racePosition != old) SetZDamping(false);
}

void Opponent::SetPawnName(const std::string& newName) {
  pawnName = newName;
  nameText = newName;
  gameObject().name = "Opponent " + newName;
  if (pathSpace) pathSpace->gameObject().name = "Opponent " + newName + " space";
}

void Opponent::GotoNextPathNode() {
  Pawn::GotoNextPathNode();
  // Held until the next node, so the wander changes per node and not per step.
  randomDirection = Random::Global().Range(-OpponentRules::RANDOM_DIRECTION_RANGE, OpponentRules::RANDOM_DIRECTION_RANGE);
}

void Opponent::CrossFinishline() {
  if (raceFinished) return;
  Pawn::CrossFinishline();
  if (effects) effects->gameObject().SetActive(false);
}

void Opponent::LandingFeedback(const Vec3& point, const Quat& rotation) {
  // The base stays silent only in the main menu; opponents land with feedback only in gameplay.
  if (CurrentState() == GameLogic::GameState::Gameplay) Pawn::LandingFeedback(point, rotation);
}

}  // namespace velora
