// The finish slow motion starts at the player's crossing of the finish line, in first place
// or on a bonus level, not when the level complete state follows (on a bonus level that
// comes only after the rider's coins are counted).
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/var.hpp"
#include "game/track/track.hpp"
#include "game/world/world.hpp"
#include "support/race_stage.hpp"

using namespace velora;

namespace {

TEST(WorldFinishSlowMotion, StartsAtTheCrossingInFirstPlaceOrOnABonusLevel) {
  struct Case {
    const char* name;
    bool bonus;
    bool opponentAhead;  // the player crosses second
    bool slows;
  };
  const Case cases[] = {{"first place", false, false, true},
                        {"second place", false, true, false},
                        {"bonus rider", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Var::gameSaveData().transitionLevelActive = c.bonus;
    RaceStage stage;
    World& world = stage.harness.engine.scene().CreateGameObject("World").AddComponent<World>();
    world.finishSlowMotionScale = 0.3f;
    world.finishSlowMotionDuration = 0.6f;
    stage.Step(1);  // the world's start builds a level of its own; this stage's track stands in
    Player& player = stage.AddPlayer(Vec3(0, 0, 300));
    if (c.opponentAhead) stage.AddOpponent(Vec3(0, 0, 350));
    stage.Setup();
    stage.harness.track->player = &player;
    stage.harness.track->type = c.bonus ? Track::TrackType::Bonus : Track::TrackType::Normal;
    world.track = stage.harness.track;
    stage.harness.gameLogic->SetCurrentGameState(GameLogic::GameState::Gameplay);
    stage.StepSeconds(0.15f);  // the race logic ranks the racers
    ASSERT_FALSE(world.slowMotionEnabled);

    player.CrossFinishline();
    stage.Step(1);
    EXPECT_EQ(world.slowMotionEnabled, c.slows);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.slows ? 0.3f : 1.0f);
    if (c.bonus) {
      EXPECT_EQ(stage.harness.gameLogic->CurrentGameState(), GameLogic::GameState::Gameplay)
          << "the bonus level is not complete yet, and the slow motion has started";
    }
    // Once per level: a later look at the same finish starts nothing new.
    stage.StepSeconds(3.0f);
    EXPECT_FALSE(world.slowMotionEnabled);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    world.track = nullptr;
    stage.harness.engine.scene().DestroyImmediate(&world.gameObject());
  }
  Var::gameSaveData().transitionLevelActive = false;
}

}  // namespace
