// A pawn on whole tracks assembled from the authored content.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/game_initializer.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/physics_settings.hpp"
#include "game/racing/ride_pawn.hpp"
#include "game/scene/ride_session.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/path_node.hpp"
#include "game/track/track.hpp"

using namespace velora;

namespace {

struct TrackRideTest : ::testing::Test {
  void SetUp() override {
    Log::SetEcho(false);
    Time::Reset();
    Orvanta::gameConfig() = OrvantaGameConfig{};
    folder = Storage::UseTemporaryDataFolder();
    GameInitializer::initialized = true;
    PhysicsSettings::Apply();
  }
  void TearDown() override {
    GameInitializer::initialized = false;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    Log::SetEcho(true);
  }
  std::string folder;
};

}  // namespace

// Generated levels a rider that only holds the throttle and keeps to the open floor can finish:
// the middle where it has floor, round walls in the middle, off the centre where a void leaves
// only the side lanes or the landings of a jump lie to the sides. Others ask for more (timing a
// jump across a hole, a speed launch over side holes), which the player and the opponents'
// driver do. One ride falls off on purpose: the rider comes back inside the pipe and still gets
// to the finish.
TEST_F(TrackRideTest, HoldThrottleKeepingToTheOpenFloorRidesGeneratedTracksToTheFinish) {
  struct Case {
    int level;
    double fallAt;  // seconds into the race the rider is made to fall off; never when negative
  };
  for (const Case c : {Case{5, -1.0}, Case{6, -1.0}, Case{8, -1.0}, Case{24, -1.0}, Case{5, 6.0}}) {
    const int level = c.level;
    SCOPED_TRACE(c.fallAt);
    // As a fresh process: the level's own draws decide the rest.
    Random::Global().Seed(12345);  // the generator's start-up seed
    Time::Reset();
    PhysicsSettings::Apply();
    Engine engine;
    RideSession ride(engine, level);
    auto* player = dynamic_cast<RidePawn*>(ride.player());
    ASSERT_NE(player, nullptr) << level;
    player->followOpenFloor = true;
    const Track& track = *ride.track();
    ride.Start();
    ASSERT_TRUE(player->driving);
    const float dt = Time::fixedDeltaTime();
    double worst = 0;
    const double limit = 4.0 * track.length / Orvanta::gameConfig().pawnSpeedBase + 30.0;
    bool fell = false;
    while (!ride.finished() && ride.elapsed() < limit) {
      if (!fell && c.fallAt >= 0.0 && ride.elapsed() >= c.fallAt) {
        player->Death(Vec3(0.0f), Pawn::DeathType::Fallout);
        fell = true;
      }
      const bool aliveBefore = !player->dead;
      ride.Frame(dt);
      // A pawn comes back to life after the frame's physics step, its transform still the
      // wreck's until the next step puts it on the track: it is read once that step has run.
      if (!aliveBefore || player->dead) continue;
      // Alive, the pawn stays inside the pipe around the centre line: never out of the world.
      const Track::PathPoint at = track.GetPointAtPosition(player->position.z);
      worst = std::fmax(worst, glm::distance(player->transform().position(), at.position));
    }
    EXPECT_TRUE(ride.finished()) << "level " << level << " stopped at " << player->raceProgress;
    EXPECT_EQ(ride.deaths(), c.fallAt >= 0.0 ? 1 : 0) << level;
    EXPECT_LT(worst, Pawn::SIDE_RAMP_DIAMETER) << level;
    EXPECT_EQ(player->previousPathNode->nodeType, PathNode::PathNodeType::Finish) << level;
    EXPECT_NEAR(player->raceProgress, player->previousPathNode->position / track.length, 0.01f) << level;
  }
}
