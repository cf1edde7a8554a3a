#include "game/racing/bot/bot.hpp"

#include <cmath>

#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/items/surface.hpp"
#include "game/track/track_piece_content.hpp"
#include "game/racing/player.hpp"
#include "game/racing/player_rules.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_content.hpp"
#include "game/track/track_piece_skin.hpp"

namespace velora {
namespace {

using Segment = TrackPieceContentTypes::TrackPieceSegmentType;

// Path-space x bounds of the floor lanes in the pipe: the floor strip, then the lower wall
// quarter in its inner and outer halves (see the pipe tracking of the pawn).
constexpr float FLOOR_HALF = 6.8f;
constexpr float INNER_END = 6.8f + 0.25f * (Pawn::RAMP_START_TO_TOP_DISTANCE - 6.8f);
constexpr float OUTER_END = 6.8f + 0.5f * (Pawn::RAMP_START_TO_TOP_DISTANCE - 6.8f);

}  // namespace

const std::vector<float>& Bot::Candidates() {
  // The outer lanes run up the lower walls to x = 31.9.
  static const std::vector<float> candidates{0.0f,   -4.0f, 4.0f,   -9.0f, 9.0f,   -11.0f, 11.0f, -13.0f, 13.0f,
                                             -17.0f, 17.0f, -22.0f, 22.0f, -25.0f, 25.0f, -28.0f, 28.0f};
  return candidates;
}

float Bot::ChooseX(float x, const std::vector<Span>& blocked, float centre) {
  float best = x;
  float bestCost = 1e9f;
  for (const float c : Candidates()) {
    bool free = true;
    for (const Span& s : blocked)
      if (c > s.from && c < s.to) {
        free = false;
        break;
      }
    if (!free) continue;
    // Stay near the middle, and do not swing across the track for nothing.
    const float cost = std::fabs(c - centre) + 0.6f * std::fabs(c - x);
    if (cost < bestCost) {
      bestCost = cost;
      best = c;
    }
  }
  return best;
}

void Bot::Drive(InputState& input, float fixedDeltaTime) {
  ++frame_;
  hand_.BeginFrame(input);
  const GameLogic* logic = The::gameLogic;
  const GameLogic::GameState state = logic ? logic->CurrentGameState() : GameLogic::GameState::None;
  Player* player = The::player;
  if (state == GameLogic::GameState::Gameplay && player && !player->raceFinished) {
    Race(input, *player, fixedDeltaTime);
    return;
  }
  // Menus and the level complete screen: lift, then tap now and then, as a person taps on.
  if (hand_.held()) {
    hand_.Lift(input);
    return;
  }
  const bool menu = state == GameLogic::GameState::MainMenu || state == GameLogic::GameState::LevelComplete;
  if (menu && frame_ >= lastTapFrame_ + MENU_TAP_PERIOD) {
    const Vec2 centre(0.5f * static_cast<float>(input.screenWidth()), 0.6f * static_cast<float>(input.screenHeight()));
    if (hand_.Tap(input, centre)) {
      lastTapFrame_ = frame_;
      ++taps_;
    }
  }
}

void Bot::Race(InputState& input, Player& player, float dt) {
  hand_.Hold(input);
  if (!hand_.held() || player.dead) return;
  // In the air the vehicle keeps its line (and the held screen flips it); steering waits.
  if (!player.grounded) return;
  float rampX = 0.0f;
  float rampDistance = 0.0f;
  spans_.clear();
  if (RampAhead(player, rampX, rampDistance)) {
    // Onto the ramp's lane, round what stands before it.
    BlockedSpans(player, spans_, rampDistance, false);
    bool free = true;
    for (const Span& s : spans_) free = free && !(rampX > s.from && rampX < s.to);
    targetX_ = free ? rampX : ChooseX(player.position.x, spans_, rampX);
  } else {
    BlockedSpans(player, spans_, std::fmax(MIN_LOOK_AHEAD, LOOK_AHEAD_TIME * player.velocity.z), true);
    targetX_ = ChooseX(player.position.x, spans_);
  }
  const float heading = math::Clamp(STEER_GAIN * (targetX_ - player.position.x) - STEER_DAMPING * player.velocity.x,
                                    -PlayerRules::MAX_TURN_ANGLE, PlayerRules::MAX_TURN_ANGLE);
  const float change = heading - player.directionTarget;
  const float swipe = PlayerRules::SwipeForHeadingChange(change, player.steerSensitivity, dt);
  hand_.Swipe(input, swipe * static_cast<float>(input.screenWidth()));
}

const std::vector<Bot::FloorSurface>& Bot::FloorSurfaces(const TrackPiece& piece) {
  CachedPiece& slot = cache_[0].piece == &piece ? cache_[0] : cache_[1].piece == &piece ? cache_[1] : cache_[nextSlot_++ % 2];
  if (slot.piece == &piece) return slot.surfaces;
  slot.piece = &piece;
  slot.surfaces.clear();
  if (!piece.trackPieceContent) return slot.surfaces;
  for (Surface* surface : piece.trackPieceContent->gameObject().GetComponentsInChildren<Surface>(true)) {
    if (!surface->useAsFloor) continue;
    float length = 0.0f;
    for (const Transform* child : surface->transform().children())
      if (child->gameObject().name == "Model") length = std::fabs(child->lossyScale().z);
    slot.surfaces.push_back({surface, surface->isJumpRamp, surface->type == Surface::SurfaceType::SpeedBoost, length});
  }
  return slot.surfaces;
}

bool Bot::RampAhead(const Player& player, float& rampX, float& distance) {
  const Transform* space = player.pathSpace;
  if (!space) return false;
  const float ahead = std::fmax(MIN_LOOK_AHEAD, LOOK_AHEAD_TIME * player.velocity.z);
  for (const TrackPiece* piece : {player.currentTrackPiece, player.nextTrackPiece}) {
    if (!piece) continue;
    const std::vector<FloorSurface>& surfaces = FloorSurfaces(*piece);
    // A ramp is the way across when something waits to land on (a platform or pad beside
    // it on the piece) or when it launches with a speed boost; a plain ramp into a void is not.
    bool landing = false;
    for (const FloorSurface& f : surfaces) landing = landing || !f.ramp || f.speed;
    if (!landing) continue;
    for (const FloorSurface& f : surfaces) {
      if (!f.ramp || !f.surface->gameObject().activeInHierarchy()) continue;
      const Vec3 local = space->InverseTransformDirection(f.surface->transform().position() - space->position());
      if (local.z + f.length < 0.0f || local.z > ahead) continue;
      rampX = local.x;
      distance = local.z;
      return true;
    }
  }
  return false;
}

void Bot::BlockedSpans(const Player& player, std::vector<Span>& out, float ahead, bool holes) const {
  const float z = player.position.z;
  const Transform* space = player.pathSpace;
  for (const TrackPiece* piece : {player.currentTrackPiece, player.nextTrackPiece}) {
    if (!piece) continue;
    if (piece->startTrackPosition < z + ahead && piece->endTrackPosition > z - 2.0f && player.physicsMode == Pawn::PhysicsMode::HalfPipe &&
        holes)
      AddHoleSpans(*piece, out);
    if (!piece->trackPieceContent || !space) continue;
    for (const Obstacle* obstacle : piece->trackPieceContent->obstacles) {
      if (!obstacle || !obstacle->gameObject().activeInHierarchy()) continue;
      const Transform& o = obstacle->transform();
      // Where the obstacle stands relative to the rider's own track frame.
      const Vec3 local = space->InverseTransformDirection(o.position() - space->position());
      const float along = local.z;
      if (along < -2.0f || along > ahead) continue;
      if (local.y > 8.0f) continue;  // overhead: the rider passes under it
      const float halfWidth = 0.5f * std::fabs(o.lossyScale().x) + PAWN_CLEARANCE;
      out.push_back({local.x - halfWidth, local.x + halfWidth});
    }
  }
}

void Bot::AddHoleSpans(const TrackPiece& piece, std::vector<Span>& out) const {
  const TrackPieceSkin* skin = piece.trackPieceSkin;
  if (!skin) return;
  const auto& floor = skin->floorSegmentTypes;
  // A floor that is all hole is a gap to jump: the way across is the ramp, not a lane.
  bool allHole = true;
  for (const Segment s : floor) allHole = allHole && s == Segment::Hole;
  if (allHole) return;
  const float m = PAWN_CLEARANCE;
  if (floor[2] == Segment::Hole) out.push_back({-FLOOR_HALF - m, FLOOR_HALF + m});
  if (floor[1] == Segment::Hole) out.push_back({-INNER_END - m, -FLOOR_HALF + m});
  if (floor[3] == Segment::Hole) out.push_back({FLOOR_HALF - m, INNER_END + m});
  if (floor[0] == Segment::Hole) out.push_back({-OUTER_END - m, -INNER_END + m});
  if (floor[4] == Segment::Hole) out.push_back({INNER_END - m, OUTER_END + m});
}

}  // namespace velora
