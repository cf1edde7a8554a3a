#pragma once
// A player that plays the game as a person would, only through the input a person has: it taps
// the start area in the main menu, holds the screen to ride, swipes to steer around the
// obstacles ahead and away from holes in the floor, keeps holding in the air (which flips the
// vehicle off jumps), and taps on through the level complete screen. What it reads is what a
// person sees: the track ahead (the pieces' floor lanes and the content obstacles, the same
// data the opponents' driver uses) and its own vehicle.
#include <array>
#include <functional>
#include <cstdint>
#include <vector>

#include "engine/core/random.hpp"

#include "engine/core/math.hpp"
#include "engine/input/input_state.hpp"
#include "game/racing/bot/bot_hand.hpp"
#include "game/racing/bot/bot_skill.hpp"
#include "game/racing/bot/bot_tuning.hpp"
#include "game/racing/open_floor.hpp"
#include "game/racing/pawn.hpp"

namespace velora {

class Player;
class Obstacle;
class Surface;
class Track;
class TrackPiece;
class Transform;

class Bot {
 public:
  // With the shipped tuning (content/bot/bot.json); ContentError when it cannot be read.
  Bot();
  explicit Bot(const BotTuning& tuning);

  // Where to tap on the open screen to go on (pixels); false when there is nothing to tap.
  // The UI fills it; without it the bot taps nothing outside the race.
  using TapTarget = std::function<bool(Vec2& pixels)>;
  static inline TapTarget tapTarget;

  // One frame, between the platform's input and the engine's frame.
  void Drive(InputState& input, float fixedDeltaTime);
  // How well it plays from now on (the tuning's limits of that skill); `seed` starts its own
  // generator for the skill's errors.
  void SetSkill(BotSkill::Level level, uint32_t seed);
  const BotSkill& skill() const { return skill_; }
  const BotTuning& tuning() const { return tuning_; }
  // Whether the bot taps on at the level complete state (the session holds it back while the
  // result is looked at).
  void SetLevelCompleteTaps(bool allowed) { levelCompleteTaps_ = allowed; }

  // The lateral position the bot is heading for (path-space x), for tests and the log.
  float targetX() const { return targetX_; }
  int taps() const { return taps_; }
  BotHand& hand() { return hand_; }

  // The lateral position a rider at `x` should take given the blocked spans across the
  // track: the free candidate nearest to `centre` (the middle, or a ramp's lane) and to `x`;
  // `x` when nothing is free.
  struct Span {
    float from;
    float to;
    bool ramp = false;  // floor that throws the vehicle into the air
  };
  // With `edges` the places just beside each blocked span are candidates too.
  float ChooseX(float x, const std::vector<Span>& blocked, float centre = 0.0f, bool edges = false) const;

 private:
  void Race(InputState& input, Player& player, float dt);
  // Where to ride on the ground: a ramp's lane across a gap, or round obstacles and holes.
  float GroundTarget(const Player& player);
  // The lateral place of the nearest power-up box ahead, or with an armed sword ring of the
  // nearest rival ahead; false when there is none in sight.
  bool SeekTarget(const Player& player, float& seekX, float& distance) const;
  // Where to come down from a jump: the floor or platform nearest under the flight.
  float LandingTarget(const Player& player);
  // What lies `ahead` at lateral `x`, `margin` inside its edges.
  enum class Floor { None, Ground, Ramp };
  Floor FloorAt(const Player& player, float ahead, float x, float margin, bool ramps, float xLimit);
  bool FloorUnder(const Player& player, float ahead, float x, float margin) {
    return FloorAt(player, ahead, x, margin, false, Pawn::NORMAL_MODE_X_LIMIT) != Floor::None;
  }
  // The free candidate to ride to, with floor under it all along the way ahead.
  float ChooseGroundX(const Player& player, const std::vector<Span>& blocked);
  // The lateral spans of floor (lanes that are not holes, platforms, pads) `ahead` of the rider.
  // With `ramps` a ramp counts as floor too (to ride onto, not to land on). Lanes stop at
  // `xLimit` across (a flight cannot go past NORMAL_MODE_X_LIMIT).
  void SafeSpansAt(const Player& player, float ahead, std::vector<Span>& out, bool ramps = false,
                   float xLimit = Pawn::NORMAL_MODE_X_LIMIT);
  // The piece of the track that holds track position z, if any.
  static const TrackPiece* PieceAt(const Track& track, float z);
  // What `spans` say at lateral `x`, `margin` inside their edges.
  static Floor FloorIn(const std::vector<Span>& spans, float x, float margin);
  // FloorAt for ChooseGroundX: every candidate asks about the same distances ahead, so the
  // spans there are read once per distance and call; `reading` keeps them.
  struct SpansAhead {
    bool known = false;
    const TrackPiece* piece = nullptr;
    uint64_t fill = 0;  // the reading of the piece's floors they came from
    std::vector<Span> spans;
  };
  Floor FloorAtOnce(const Player& player, SpansAhead& reading, float ahead, float x, float margin, bool ramps,
                    float xLimit);
  // On the floor's level with no floor a moment ahead under the vehicle: time to jump.
  bool EdgeAhead(const Player& player);
  // The floors a content lays over the pipe (ramps, pads, platforms), found once per piece.
  using FloorSurface = OpenFloor::ContentFloor;
  struct CachedPiece {
    const TrackPiece* piece = nullptr;
    std::vector<FloorSurface> surfaces;
    uint64_t fill = 0;  // which reading of a piece this is, counted over all slots
    // Where each floor stands in the rider's frame, worked out once per frame and frame of
    // the rider: nothing moves while the bot thinks.
    std::vector<Vec3> local;
    uint64_t localFrame = 0;
    const Transform* localSpace = nullptr;
  };
  CachedPiece& CachedFloors(const TrackPiece& piece);
  const std::vector<FloorSurface>& FloorSurfaces(const TrackPiece& piece) { return CachedFloors(piece).surfaces; }
  const std::vector<Vec3>& FloorPlaces(CachedPiece& floors, const Transform& space) const;
  // The spans of SafeSpansAt on `piece`, with its floors read already.
  void SpansOn(const TrackPiece& piece, CachedPiece& floors, const Transform& space, float ahead, std::vector<Span>& out,
               bool ramps, float xLimit) const;
  // A jump ramp ahead that leads across a gap: its lateral place in the rider's frame.
  // `distance` is how far ahead it starts.
  bool RampAhead(const Player& player, float& rampX, float& distance, const TrackPiece*& rampPiece);
  // Whether some floor lane of the piece is not a hole (a way past its ramp).
  static bool HasFloorLane(const TrackPiece& piece);
  // Obstacles up to `ahead`, and with `holes` the hole lanes, as blocked lateral spans.
  void BlockedSpans(const Player& player, std::vector<Span>& out, float ahead, bool holes) const;
  void AddHoleSpans(const TrackPiece& piece, std::vector<Span>& out) const;
  // A breakable prop that blocks and the vehicle is fast enough to smash, with a margin.
  bool Smashes(const Player& player, const Obstacle& obstacle) const;

  // A line to ride: where across, and how hard to steer for it.
  struct Line {
    float x = 0.0f;
    float urgency = 1.0f;
  };
  // The line the bot rides, given the one it has just seen: the same for a perfect bot; a
  // person's is the one seen a reaction time ago, kept when a new one is missed, and aimed off.
  Line Ridden(const Line& seen);
  // Jumps at an edge ahead: at once for a perfect bot, late or never for a person.
  void JumpAtEdges(InputState& input, const Player& player);

  BotTuning tuning_;
  BotSkill skill_;
  Random skillRandom_;
  struct Seen {
    double time = 0.0;
    Line line;
  };
  static constexpr size_t SEEN_FRAMES = 96;  // over a second and a half of frames
  std::array<Seen, SEEN_FRAMES> seen_{};
  size_t seenCount_ = 0;
  size_t seenNext_ = 0;
  Line followed_;
  bool following_ = false;
  double keepLineUntil_ = -1.0;
  float aimOffset_ = 0.0f;
  double aimUntil_ = -1.0;
  bool edgeTaken_ = false;
  double jumpAt_ = -1.0;

  BotHand hand_;
  uint64_t frame_ = 0;
  uint64_t lastTapFrame_ = 0;
  int taps_ = 0;
  bool levelCompleteTaps_ = true;
  float targetX_ = 0.0f;
  float urgency_ = 1.0f;  // steering gain factor of the current target
  bool seeking_ = false;  // a power-up box or a rival to go for, this frame
  float seekX_ = 0.0f;
  float seekDistance_ = 0.0f;
  std::vector<Span> spans_;
  std::vector<Span> safe_;
  CachedPiece cache_[2];
  std::vector<Surface*> surfaceSearch_;
  unsigned nextSlot_ = 0;
  uint64_t fills_ = 0;
  // ChooseGroundX's readings: at each of the tuning's floor checks, and past a ramp found there.
  std::vector<SpansAhead> checkSpans_;
  std::vector<SpansAhead> pastRampSpans_;
};

}  // namespace velora
