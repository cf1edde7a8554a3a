/*
 * Drives one pawn along one level in fixed steps and prints how it gets on. Run checks the level
 * number, loads the track content, sets up time and physics, and only then builds the engine and a
 * RideSession on it. It steps the session until the finish or a time limit derived from the
 * track's length. Exit codes are 0 for a finish, 1 for a failed load, a level without player or
 * track, or giving up, and 2 for a bad level number.
 */
#include "apps/headless/ride_level.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/engine.hpp"
#include "engine/storage/content_node.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/game_initializer.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/physics_settings.hpp"
#include "game/scene/ride_session.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"

namespace velora {

namespace {

constexpr double REPORT_EVERY = 5.0;  // seconds of race time between progress lines

void PrintProgress(const RideSession& ride, const Pawn& pawn, const Track& track) {
  std::printf("%7.1f s  %3.0f %%  z %7.1f / %.1f  speed %5.1f  deaths %d\n", ride.elapsed(),
              100.0 * pawn.raceProgress, static_cast<double>(pawn.position.z), static_cast<double>(track.length),
              static_cast<double>(pawn.velocity.z), ride.deaths());
}

}  // namespace

bool RideLevel::Requested(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments)
    if (a == OPTION) return true;
  return false;
}

int RideLevel::Run(const std::vector<std::string>& arguments) {
  // Levels start at 1 here, so 0 doubles as "none given". An absent number leaves it at 0 and atoi
  // returns 0 for text such as "abc"; both are rejected below.
  int level = 0;
  for (size_t i = 0; i + 1 < arguments.size(); ++i)
    if (arguments[i] == OPTION) level = std::atoi(arguments[i + 1].c_str());
  if (level < 1) {
    std::fprintf(stderr, "%s needs a level number (1 or more)\n", OPTION);
    return 2;
  }
  Log::SetEcho(false);
  Storage::UseTemporaryDataFolder();
  try {
    // Loads the content early, so that a ContentError ends the run with its message before any
    // race is built.
    TrackContent::Get();
  } catch (const ContentError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  // No start-up scene: the configuration's built-in defaults are the race's.
  GameInitializer::initialized = true;
  Time::Reset();
  PhysicsSettings::Apply();
  // Read after PhysicsSettings::Apply, so that any change made there to the fixed step is picked
  // up.
  const float step = Time::fixedDeltaTime();

  auto engine = std::make_unique<Engine>();
  RideSession ride(*engine, level);
  // Both pointers are fetched once and used for the whole ride, so the pawn and the track must
  // stay the same objects across deaths.
  Pawn* pawn = ride.player();
  const Track* track = ride.track();
  if (!pawn || !track) {
    std::fprintf(stderr, "level %d has no player on its track\n", level);
    return 1;
  }
  std::printf("riding level %d: %zu pieces, %.1f long (hold throttle, steer to the middle)\n", level,
              track->allTrackPieces.size(), static_cast<double>(track->length));
  ride.Start();
  // Allows four times the time the track takes at base speed, plus a minute: a length of 1000 at
  // speed 20 gives 4 * 50 + 60 = 260 s. Without this bound a pawn that never finishes would loop
  // forever.
  const double limit = 4.0 * track->length / Orvanta::gameConfig().pawnSpeedBase + 60.0;
  double nextReport = REPORT_EVERY;
  int deathsSeen = 0;
  while (!ride.finished() && ride.elapsed() < limit) {
    ride.Frame(step);
    // Compares totals, so several deaths within one frame print a single line carrying the newest
    // count.
    if (ride.deaths() > deathsSeen) {
      deathsSeen = ride.deaths();
      std::printf("%7.1f s  death %d at %.0f %% (z %.1f)\n", ride.elapsed(), deathsSeen, 100.0 * pawn->raceProgress,
                  static_cast<double>(pawn->position.z));
    }
    if (ride.elapsed() >= nextReport) {
      PrintProgress(ride, *pawn, *track);
      // Advances from the planned time and not from the elapsed one, so step overshoot does not
      // add up and reports stay near 5, 10, 15 s.
      nextReport += REPORT_EVERY;
    }
  }
  PrintProgress(ride, *pawn, *track);
  GameInitializer::initialized = false;
  if (ride.finished()) {
    std::printf("finished level %d in %.1f s with %d deaths\n", level, ride.elapsed(), ride.deaths());
    return 0;
  }
  std::printf("gave up on level %d after %.1f s at %.0f %% with %d deaths\n", level, ride.elapsed(),
              100.0 * pawn->raceProgress, ride.deaths());
  return 1;
}

}  // namespace velora
