// The player against the props it meets: a crate on a kinematic body stops a slow vehicle and is
// smashed by a fast one into its pieces.
#include <gtest/gtest.h>

#include <string>

#include <memory>
#include <ostream>

#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "game/items/destruction_effect.hpp"
#include "game/items/prop.hpp"
#include "game/items/prop_skin.hpp"
#include "game/racing/player.hpp"
#include "game/racing/player_rules.hpp"
#include "support/race_stage.hpp"

namespace velora {
namespace {

constexpr float CRATE_Z = 60.0f;

// A crate as the contents place one to be smashed: blocking, breakable, on a kinematic body,
// wearing a model with pieces.
Prop& Crate(RaceStage& stage) {
  Prop& crate = stage.harness.AddWall(CRATE_Z, Vec3(0, 2, 0), Vec3(4, 4, 4), true, true);
  crate.body->SetKinematic(true);
  crate.pawnBlocker = true;
  GameObject& model = stage.harness.engine.scene().CreateGameObject("Model", &crate.transform());
  MeshRenderer& look = model.AddComponent<MeshRenderer>();
  look.mesh = std::make_shared<Mesh>();
  PropSkin& skin = model.AddComponent<PropSkin>();
  skin.breakPieces.across = 2;
  skin.breakPieces.up = 2;
  skin.breakPieces.along = 2;
  skin.BuildBreakPieces();
  crate.skin = &skin;
  return crate;
}

struct SmashCase {
  const char* name;
  float speed;  // forward, as the player reaches the crate
  bool smashed;
};

void PrintTo(const SmashCase& c, std::ostream* out) { *out << c.name; }

class PlayerSmashTest : public ::testing::TestWithParam<SmashCase> {};

TEST_P(PlayerSmashTest, ACrateStopsASlowVehicleAndAFastOneSmashesThrough) {
  const SmashCase& c = GetParam();
  RaceStage stage;
  Player& player = stage.AddPlayer(Vec3(0, 0, 20));
  stage.Setup();
  Prop& crate = Crate(stage);
  DestructionEffect* pieces = crate.skin->breakEffect;
  ASSERT_NE(pieces, nullptr);
  ASSERT_EQ(pieces->gameObject().transform().childCount(), 8u);
  player.StartRacing();
  player.velocity.z = c.speed;
  for (int step = 0; step < 240 && !crate.broken; ++step) stage.Step();
  stage.StepSeconds(0.2f);  // the pieces tumble for a while before they fade
  EXPECT_EQ(crate.broken, c.smashed);
  EXPECT_EQ(crate.gameObject().activeSelf(), !c.smashed);
  if (c.smashed) {
    // The pieces fly in the world (the smash itself costs the vehicle its speed, as a wall does).
    ASSERT_TRUE(pieces->gameObject().activeInHierarchy());
    int moving = 0;
    for (Rigidbody* body : pieces->bodies) moving += glm::length(body->velocity()) > 1.0f ? 1 : 0;
    EXPECT_EQ(moving, 8);
  } else {
    EXPECT_LT(player.position.z, CRATE_Z - 1.0f) << "the crate should stop a slow vehicle";
    EXPECT_FALSE(pieces->gameObject().activeInHierarchy());
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlayerSmashTest,
                         ::testing::Values(SmashCase{"Slow", 20.0f, false},
                                           SmashCase{"JustBelowTheSmashingSpeed", PlayerRules::PROP_BREAK_SPEED - 3.0f, false},
                                           SmashCase{"Fast", 55.0f, true}),
                         [](const ::testing::TestParamInfo<SmashCase>& info) { return std::string(info.param.name); });

TEST(PlayerProps, AnUnbreakableBlockerStopsTheVehicleAtAnySpeed) {
  RaceStage stage;
  Player& player = stage.AddPlayer(Vec3(0, 0, 20));
  stage.Setup();
  Prop& crate = Crate(stage);
  crate.breakable = false;
  player.StartRacing();
  player.velocity.z = 60.0f;
  stage.StepSeconds(2.0f);
  EXPECT_FALSE(crate.broken);
  EXPECT_LT(player.position.z, CRATE_Z);
}

}  // namespace
}  // namespace velora
