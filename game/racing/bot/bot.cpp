#include "game/racing/bot/bot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/items/item.hpp"
#include "game/items/melee_ring.hpp"
#include "game/items/prop.hpp"
#include "game/items/weapon.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/physics_settings.hpp"
#include "game/racing/player.hpp"
#include "game/racing/player_rules.hpp"
#include "game/racing/race_logic.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/surface.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_content.hpp"
#include "game/track/track_piece_skin.hpp"

namespace velora {
namespace {

using Segment = TrackPieceContentTypes::TrackPieceSegmentType;

// Path-space x bounds of the floor lanes in the pipe: the floor strip, then the lower wall
// quarter in its inner and outer halves (see the pipe tracking of the pawn).
constexpr float FLOOR_HALF = OpenFloor::FLOOR_HALF;
constexpr float INNER_END = OpenFloor::INNER_END;
constexpr float OUTER_END = OpenFloor::OUTER_END;

}  // namespace

// The lines remembered must cover the longest reaction time the tuning allows, in game frames.
static_assert(96 / 60.0f > BotTuning::MAX_REACTION_SECONDS);

Bot::Bot() : Bot(BotTuning::Shipped()) {}

Bot::Bot(const BotTuning& tuning)
    : tuning_(tuning),
      hand_(tuning.hand.edgeMargin, tuning.hand.restHeight),
      checkSpans_(tuning.floor.checks.size()),
      pastRampSpans_(tuning.floor.checks.size()) {}

float Bot::ChooseX(float x, const std::vector<Span>& blocked, float centre, bool edges) const {
  const std::vector<float>& candidates = tuning_.lines.candidates;
  const float gap = tuning_.lines.edgeGap;
  float best = x;
  float bestCost = 1e9f;
  const size_t fixed = candidates.size();
  for (size_t i = 0; i < fixed + (edges ? 2 * blocked.size() : 0); ++i) {
    // Past the fixed lanes: just beside each blocked span, to squeeze by toward `centre`.
    const float c = i < fixed ? candidates[i]
                              : (i - fixed) % 2 ? blocked[(i - fixed) / 2].to + gap : blocked[(i - fixed) / 2].from - gap;
    bool free = true;
    for (const Span& s : blocked)
      if (c > s.from && c < s.to) {
        free = false;
        break;
      }
    if (!free) continue;
    // Stay near the middle, and do not swing across the track for nothing.
    const float cost = tuning_.lines.centreWeight * std::fabs(c - centre) + tuning_.lines.swingWeight * std::fabs(c - x);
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
  const bool menu = state == GameLogic::GameState::MainMenu || state == GameLogic::GameState::Shop ||
                    (state == GameLogic::GameState::LevelComplete && levelCompleteTaps_);
  Vec2 target(0.0f);
  if (menu && frame_ >= lastTapFrame_ + static_cast<uint64_t>(tuning_.menuTapPeriod) && tapTarget && tapTarget(target)) {
    if (hand_.Tap(input, target)) {
      lastTapFrame_ = frame_;
      ++taps_;
    }
  }
}

void Bot::Race(InputState& input, Player& player, float dt) {
  hand_.Hold(input);
  // A finger that just came down steers from where it landed: nothing to read this frame.
  if (!hand_.held() || hand_.pressedThisFrame() || player.dead) return;
  float heading = 0.0f;
  // Riding off the end of a platform into a hole is a fall: jump across instead.
  JumpAtEdges(input, player);
  if (player.grounded) {
    const float seen = GroundTarget(player);
    const Line line = Ridden({seen, urgency_});
    targetX_ = line.x;
    heading = line.urgency * tuning_.steering.gain * (targetX_ - player.position.x) -
              std::sqrt(line.urgency) * tuning_.steering.damping * player.velocity.x;
  } else if (player.physicsMode == Pawn::PhysicsMode::Normal) {
    // Off a ramp or a ledge the heading still pushes the vehicle sideways: aim for a floor.
    targetX_ = Ridden({LandingTarget(player), 1.0f}).x;
    heading = tuning_.steering.airGain * (targetX_ - player.position.x) - tuning_.steering.airDamping * player.velocity.x;
  } else {
    return;  // a side jump along the pipe: the wall brings the vehicle back
  }
  heading = math::Clamp(heading, -Pawn::MAX_TURN_ANGLE, Pawn::MAX_TURN_ANGLE);
  // The game reads the finger in its physics steps, not every frame: what the last swipes
  // moved and no step has turned yet still counts, or the bot would steer twice.
  const float width = static_cast<float>(input.screenWidth());
  const float unread = input.pointerPosition().x / width - player.oldTouchPos.x;
  const float pending = PlayerRules::HeadingChangeOfSwipe(unread, player.steerSensitivity, dt);
  const float change = heading - (player.directionTarget + pending);
  const float swipe = PlayerRules::SwipeForHeadingChange(change, player.steerSensitivity, dt);
  hand_.Swipe(input, swipe * width);
}

void Bot::SetSkill(BotSkill::Level level, uint32_t seed) {
  skill_ = tuning_.Skill(level);
  // Apart from the game's own generator, which the run's seed also starts.
  skillRandom_.Seed(seed ^ 0x5B07u);
  seenCount_ = seenNext_ = 0;
  following_ = false;
  keepLineUntil_ = aimUntil_ = jumpAt_ = -1.0;
  aimOffset_ = 0.0f;
  edgeTaken_ = false;
}

Bot::Line Bot::Ridden(const Line& seen) {
  if (skill_.perfect()) return seen;
  const double now = Time::time();
  seen_[seenNext_] = {now, seen};
  seenNext_ = (seenNext_ + 1) % SEEN_FRAMES;
  seenCount_ = std::min(seenCount_ + 1, SEEN_FRAMES);
  // The newest line seen at least a reaction time ago (the oldest kept, early on).
  Line acted = seen;
  for (size_t back = 1; back <= seenCount_; ++back) {
    const Seen& s = seen_[(seenNext_ + SEEN_FRAMES - back) % SEEN_FRAMES];
    acted = s.line;
    if (s.time <= now - static_cast<double>(skill_.reactionSeconds)) break;
  }
  // A new line (round something, onto a ramp) is now and then not taken for a while.
  if (!following_) {
    followed_ = acted;
    following_ = true;
  } else if (now >= keepLineUntil_) {
    if (std::fabs(acted.x - followed_.x) > skill_.swerveThreshold &&
        skillRandom_.Value01() < skill_.missedSwerveChance) {
      keepLineUntil_ = now + static_cast<double>(skill_.missedSwerveSeconds);
    } else {
      followed_ = acted;
    }
  }
  if (now >= aimUntil_) {
    aimOffset_ = skillRandom_.Range(-skill_.aimError, skill_.aimError);
    aimUntil_ = now + static_cast<double>(skill_.aimHoldSeconds);
  }
  return {followed_.x + aimOffset_, followed_.urgency};
}

void Bot::JumpAtEdges(InputState& input, const Player& player) {
  const bool edge = EdgeAhead(player);
  if (skill_.perfect()) {
    if (edge) hand_.PressKey(input, BotHand::Key::Space);
    return;
  }
  const double now = Time::time();
  if (edge && !edgeTaken_) {
    // One decision per edge: late by a little, or not at all.
    edgeTaken_ = true;
    if (skillRandom_.Value01() >= skill_.missedJumpChance)
      jumpAt_ = now + static_cast<double>(skillRandom_.Range(0.0f, skill_.lateJumpSeconds));
  }
  if (!edge) edgeTaken_ = false;
  if (jumpAt_ >= 0.0 && now >= jumpAt_) {
    hand_.PressKey(input, BotHand::Key::Space);
    jumpAt_ = -1.0;
  }
}

float Bot::GroundTarget(const Player& player) {
  urgency_ = 1.0f;
  float rampX = 0.0f;
  float rampDistance = 0.0f;
  spans_.clear();
  const TrackPiece* rampPiece = nullptr;
  if (RampAhead(player, rampX, rampDistance, rampPiece)) {
    // Onto the ramp's lane, round what stands before it.
    BlockedSpans(player, spans_, rampDistance, false);
    bool free = true;
    for (const Span& s : spans_) free = free && !(rampX > s.from && rampX < s.to);
    // A ramp that cannot be lined up for in the distance left (or only round something in the
    // way) is left alone when the piece has floor to ride past it.
    const float dx = std::fabs(rampX - player.position.x);
    const bool reachable = dx <= tuning_.ramps.onLine ||
                           rampDistance >= tuning_.ramps.lineUpDistance + tuning_.ramps.lineUpPerUnit * dx;
    if ((free && reachable) || !HasFloorLane(*rampPiece)) {
      // Late for the line-up: steer harder, as the distance left asks.
      const float seconds = rampDistance / std::fmax(player.velocity.z, 1.0f);
      urgency_ = math::Clamp(tuning_.ramps.lineUpSeconds / std::fmax(seconds, 0.05f), 1.0f, tuning_.ramps.maxUrgency);
      return free ? rampX : ChooseX(player.position.x, spans_, rampX, true);
    }
    spans_.clear();
  }
  float lookAhead = std::fmax(tuning_.lookAhead.min, tuning_.lookAhead.seconds * player.velocity.z);
  // Going for something: what stands beyond it is for after.
  seeking_ = SeekTarget(player, seekX_, seekDistance_);
  if (seeking_) lookAhead = std::fmin(lookAhead, seekDistance_ + tuning_.seek.runOut);
  BlockedSpans(player, spans_, lookAhead, true);
  return ChooseGroundX(player, spans_);
}

float Bot::ChooseGroundX(const Player& player, const std::vector<Span>& blocked) {
  const float x = player.position.x;
  float best = x;
  float bestCost = 1e9f;
  const std::vector<float>& checks = tuning_.floor.checks;
  for (size_t k = 0; k < checks.size(); ++k) checkSpans_[k].known = pastRampSpans_[k].known = false;
  const float baseSpeed = Orvanta::gameConfig().pawnSpeedBase;
  const float reach = baseSpeed > 0.0f ? std::fmax(player.GetBaseMaxSpeed() / baseSpeed, 1.0f) : 1.0f;
  for (const float c : tuning_.lines.candidates) {
    bool free = true;
    for (const Span& s : blocked) free = free && !(c > s.from && c < s.to);
    if (!free) continue;
    float cost = tuning_.lines.centreWeight * std::fabs(c) + tuning_.lines.swingWeight * std::fabs(c - x);
    if (seeking_) cost += tuning_.seek.pull * std::fabs(c - seekX_);
    // Floor all along the line: over a void only the platforms carry the vehicle. A ramp on
    // the line throws it into the air, to be steered down onto floor from there: a way, when
    // there is no better one.
    const float margin = tuning_.floor.margin;
    for (size_t k = 0; k < checks.size(); ++k) {
      const float d = checks[k] * reach;
      const Floor floor = FloorAtOnce(player, checkSpans_[k], d, c, margin, true, OUTER_END);
      if (floor == Floor::Ramp) {
        if (FloorAtOnce(player, pastRampSpans_[k], d + tuning_.ramps.run, c, margin, false, OUTER_END) == Floor::None)
          cost += tuning_.ramps.flightCost;
        break;
      }
      if (floor == Floor::None) cost += tuning_.floor.missingCost;
    }
    if (cost < bestCost) {
      bestCost = cost;
      best = c;
    }
  }
  return best;
}

bool Bot::SeekTarget(const Player& player, float& seekX, float& distance) const {
  if (!player.track || !player.pathSpace) return false;
  const Transform& space = *player.pathSpace;
  float nearest = tuning_.seek.aheadMax;
  bool found = false;
  const auto consider = [&](const Vec3& world) {
    const Vec3 local = space.InverseTransformPoint(world);
    if (local.z < tuning_.seek.aheadMin || local.z >= nearest) return;
    nearest = local.z;
    seekX = local.x;
    distance = local.z;
    found = true;
  };
  const PowerUp* held = player.powerUpActive ? player.powerUp : nullptr;
  const MeleeRing* ring = held && held->type == PowerUp::PowerUpType::Weapon ? dynamic_cast<const MeleeRing*>(held) : nullptr;
  if (ring && !ring->weapons.empty() && ring->weapons.front()->active) {
    // Swords out: a rival ahead is worth going for.
    if (const RaceLogic* race = The::raceLogic)
      for (const Opponent* opponent : race->opponents)
        if (opponent && opponent->gameObject().activeInHierarchy() && opponent->driving && !opponent->dead)
          consider(opponent->transform().position());
    return found;
  }
  // A box is worth a swerve whatever is held: the new one replaces it.
  for (const PowerupItem* box : player.track->powerUps)
    if (box && box->canCollect && !box->collected && box->gameObject().activeInHierarchy())
      consider(box->transform().position());
  return found;
}

float Bot::LandingTarget(const Player& player) {
  const float g = std::fmax(std::fabs(PhysicsSettings::GravityY()), 1.0f);
  const float x = player.position.x;
  const float y = player.position.y;
  const float vy = player.velocity.y;
  const float vz = std::fmax(player.velocity.z, 0.0f);
  float best = x;
  float bestCost = 1e9f;
  const BotTuning::Landing& l = tuning_.landing;
  for (float c = -l.xLimit; c <= l.xLimit; c += l.xStep) {
    // The flight meets the pipe sooner where its floor curves up into the wall.
    const float drop = y - player.GetHeightOnSideRampAt(c);
    const float root = vy * vy + 2.0f * g * drop;
    if (root < 0.0f) continue;
    const float t = std::fmax((vy + std::sqrt(root)) / g, 0.0f);
    // Where the vehicle drifts by itself, and how far the heading can push it aside by then.
    const float settle = (1.0f - std::exp(-l.airDrag * t)) / l.airDrag;
    const float drift = x + player.velocity.x * settle;
    const float reach = l.airReach * l.airSideSpeed * (t - settle);
    float cost = std::fabs(c - drift) + l.centreWeight * std::fabs(c);
    if (std::fabs(c - drift) > reach) cost += l.outOfReachCost;
    // Down on floor, with some floor after it to roll on.
    if (!FloorUnder(player, vz * t, c, l.margin)) continue;
    if (!FloorUnder(player, vz * t + l.runOut, c, 0.5f * l.margin)) cost += l.runOutCost;
    if (cost < bestCost) {
      bestCost = cost;
      best = c;
    }
  }
  return best;
}

Bot::Floor Bot::FloorAt(const Player& player, float ahead, float x, float margin, bool ramps, float xLimit) {
  safe_.clear();
  SafeSpansAt(player, ahead, safe_, ramps, xLimit);
  return FloorIn(safe_, x, margin);
}

Bot::Floor Bot::FloorIn(const std::vector<Span>& spans, float x, float margin) {
  Floor found = Floor::None;
  for (const Span& s : spans) {
    const float m = std::fmin(margin, 0.5f * (s.to - s.from) - 0.1f);
    if (m < 0.0f || x < s.from + m || x > s.to - m) continue;
    if (!s.ramp) return Floor::Ground;
    found = Floor::Ramp;
  }
  return found;
}

Bot::Floor Bot::FloorAtOnce(const Player& player, SpansAhead& reading, float ahead, float x, float margin, bool ramps,
                            float xLimit) {
  const Track* track = player.track;
  const Transform* space = player.pathSpace;
  if (!track || !space) return Floor::None;
  if (!reading.known) reading.piece = PieceAt(*track, player.position.z + ahead);
  if (!reading.piece) {
    reading.known = true;
    return Floor::None;
  }
  // Each ask reads the piece cache as FloorAt would, so the cache turns over as it always did;
  // spans are read again only when that brought a new reading of the floors.
  CachedPiece& floors = CachedFloors(*reading.piece);
  if (!reading.known || reading.fill != floors.fill) {
    reading.spans.clear();
    SpansOn(*reading.piece, floors, *space, ahead, reading.spans, ramps, xLimit);
    reading.fill = floors.fill;
    reading.known = true;
  }
  return FloorIn(reading.spans, x, margin);
}

bool Bot::EdgeAhead(const Player& player) {
  if (!player.grounded || player.sideRampYT > PlayerRules::WALL_DROP_HEIGHT) return false;
  if (player.groundSurface && player.groundSurface->isJumpRamp) return false;  // the ramp throws it
  // Floor just past the lead counts as well: pieces and what lies on them meet only to a unit
  // or so as the rider measures them, and a gap worth a jump is wider.
  const float lead = std::fmax(player.velocity.z, 0.0f) * tuning_.jumps.leadSeconds;
  for (const float ahead : {lead, lead + tuning_.jumps.edgeTolerance}) {
    safe_.clear();
    SafeSpansAt(player, ahead, safe_, true, OUTER_END);
    for (const Span& s : safe_)
      if (player.position.x > s.from && player.position.x < s.to) return false;
  }
  return true;
}

void Bot::SafeSpansAt(const Player& player, float ahead, std::vector<Span>& out, bool ramps, float xLimit) {
  const Track* track = player.track;
  const Transform* space = player.pathSpace;
  if (!track || !space) return;
  const TrackPiece* piece = PieceAt(*track, player.position.z + ahead);
  if (piece) SpansOn(*piece, CachedFloors(*piece), *space, ahead, out, ramps, xLimit);
}

const TrackPiece* Bot::PieceAt(const Track& track, float z) {
  for (const TrackPiece* piece : track.allTrackPieces)
    if (piece && z >= piece->startTrackPosition && z < piece->endTrackPosition) return piece;
  return nullptr;
}

void Bot::SpansOn(const TrackPiece& piece, CachedPiece& floors, const Transform& space, float ahead,
                  std::vector<Span>& out, bool ramps, float xLimit) const {
  // The floor lanes that are not holes.
  const auto& LANE_EDGES = OpenFloor::LANE_EDGES;
  if (const TrackPieceSkin* skin = piece.trackPieceSkin) {
    for (int lane = 0; lane < 5; ++lane) {
      if (skin->floorSegmentTypes[lane] == Segment::Hole) continue;
      const float from = math::Clamp(LANE_EDGES[lane], -xLimit, xLimit);
      const float to = math::Clamp(LANE_EDGES[lane + 1], -xLimit, xLimit);
      if (to > from) out.push_back({from, to});
    }
  }
  // Platforms and pads laid over the pipe.
  const std::vector<Vec3>& places = FloorPlaces(floors, space);
  for (size_t i = 0; i < floors.surfaces.size(); ++i) {
    const FloorSurface& f = floors.surfaces[i];
    if ((f.ramp && !ramps) || !f.surface->gameObject().activeInHierarchy()) continue;
    const Vec3& local = places[i];
    // A ramp rises from where it stands; props and pads are centred on it.
    const float from = f.ramp ? local.z : local.z - 0.5f * f.length;
    if (ahead < from || ahead > from + f.length) continue;
    const float half = 0.5f * f.width;
    out.push_back({local.x - half, local.x + half, f.ramp});
  }
}

Bot::CachedPiece& Bot::CachedFloors(const TrackPiece& piece) {
  CachedPiece& slot = cache_[0].piece == &piece ? cache_[0] : cache_[1].piece == &piece ? cache_[1] : cache_[nextSlot_++ % 2];
  if (slot.piece == &piece) return slot;
  slot.piece = &piece;
  slot.surfaces.clear();
  OpenFloor::ReadContentFloors(piece, slot.surfaces, surfaceSearch_);
  slot.fill = ++fills_;
  slot.localFrame = 0;
  return slot;
}

const std::vector<Vec3>& Bot::FloorPlaces(CachedPiece& floors, const Transform& space) const {
  if (floors.localFrame == frame_ && floors.localSpace == &space) return floors.local;
  floors.localFrame = frame_;
  floors.localSpace = &space;
  floors.local.clear();
  const Vec3 origin = space.position();
  for (const FloorSurface& f : floors.surfaces)
    floors.local.push_back(space.InverseTransformDirection(f.surface->transform().position() - origin));
  return floors.local;
}

bool Bot::HasFloorLane(const TrackPiece& piece) {
  const TrackPieceSkin* skin = piece.trackPieceSkin;
  if (!skin) return true;
  for (const Segment s : skin->floorSegmentTypes)
    if (s != Segment::Hole) return true;
  return false;
}

bool Bot::RampAhead(const Player& player, float& rampX, float& distance, const TrackPiece*& rampPiece) {
  const Transform* space = player.pathSpace;
  if (!space) return false;
  const float ahead = std::fmax(tuning_.lookAhead.min, tuning_.lookAhead.seconds * player.velocity.z);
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
      rampPiece = piece;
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
      // A crate the vehicle smashes at this speed is no reason to swerve: a person drives
      // through it.
      if (Smashes(player, *obstacle)) continue;
      const Transform& o = obstacle->transform();
      // Where the obstacle stands relative to the rider's own track frame.
      const Vec3 local = space->InverseTransformDirection(o.position() - space->position());
      const float along = local.z;
      if (along < -2.0f || along > ahead) continue;
      if (local.y > tuning_.lines.overheadHeight) continue;  // the rider passes under it
      const float halfWidth = 0.5f * std::fabs(o.lossyScale().x) + tuning_.lines.pawnClearance;
      out.push_back({local.x - halfWidth, local.x + halfWidth});
    }
  }
}

bool Bot::Smashes(const Player& player, const Obstacle& obstacle) const {
  const Prop* prop = obstacle.gameObject().GetComponent<Prop>();
  return prop && prop->breakable && !prop->broken && prop->pawnBlocker && prop->body && prop->body->isKinematic() &&
         player.velocity.z > PlayerRules::PROP_BREAK_SPEED + tuning_.smashSpeedMargin;
}

void Bot::AddHoleSpans(const TrackPiece& piece, std::vector<Span>& out) const {
  const TrackPieceSkin* skin = piece.trackPieceSkin;
  if (!skin) return;
  const auto& floor = skin->floorSegmentTypes;
  // A floor that is all hole is a gap to jump: the way across is the ramp, not a lane.
  bool allHole = true;
  for (const Segment s : floor) allHole = allHole && s == Segment::Hole;
  if (allHole) return;
  const float m = tuning_.lines.pawnClearance;
  if (floor[2] == Segment::Hole) out.push_back({-FLOOR_HALF - m, FLOOR_HALF + m});
  if (floor[1] == Segment::Hole) out.push_back({-INNER_END - m, -FLOOR_HALF + m});
  if (floor[3] == Segment::Hole) out.push_back({FLOOR_HALF - m, INNER_END + m});
  if (floor[0] == Segment::Hole) out.push_back({-OUTER_END - m, -INNER_END + m});
  if (floor[4] == Segment::Hole) out.push_back({INNER_END - m, OUTER_END + m});
}

}  // namespace velora
