// How pawns wear their skins in a real race and what their riders are told: the saved vehicle
// and rider on the player, random vehicles in the team colour on the opponents, a three-seat
// vehicle seating three riders each with its seat's cycle offset and the team colour, the
// animation parameters through a race (start, jump, flip, landing, grab, death, win, lose)
// and the emote replayed when a finished pawn is switched on again; and a googly eye kept on
// its rim.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/input/input.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/anim_event.hpp"
#include "game/racing/googly_eye.hpp"
#include "engine/render/particle_system.hpp"
#include "game/racing/pawn_effects.hpp"
#include "engine/render/trail_renderer.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/player.hpp"
#include "game/racing/race_logic.hpp"
#include "game/racing/rider_parameters.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/racing/skins/skin_catalog.hpp"
#include "game/racing/skins/team_skin.hpp"
#include "support/race_fixture.hpp"

namespace velora::test {
namespace {

using Position = PawnSkin::CharacterPositionType;

std::string StateOf(const CharSkin& rider) {
  const Animator* a = rider.animator();
  return a ? std::string(a->currentStateName()) : std::string();
}

class PawnSkinsTest : public RaceFixture {
 protected:
  void StartRace() { StartRaceOnLevel(2); }
  // Runs frames until the player's first rider is in a state whose name starts with `prefix`.
  bool RiderReaches(const std::string& prefix, int frames = 120) {
    return RunUntil([&] { return StateOf(*The::player->charSkins.front()).rfind(prefix, 0) == 0; }, frames);
  }
};

TEST_F(PawnSkinsTest, ThePlayerWearsTheSavedSkinsAndOpponentsRandomVehiclesInTheTeamColour) {
  StartRace();
  RunFrames(5);
  Player& player = *The::player;
  ASSERT_NE(player.vehicleSkin, nullptr);
  EXPECT_EQ(player.vehicleSkin->itemName(), Var::gameSaveData().currentSkinName);
  ASSERT_FALSE(player.charSkins.empty());
  EXPECT_EQ(player.charSkins.front()->itemName(), Var::gameSaveData().currentCharSkinName);
  EXPECT_EQ(player.teamSkin, nullptr) << "the player's rider keeps its own colours";
  // Every racer has the effects object its template carries, its trail hidden until a boost.
  for (const Pawn* pawn : The::raceLogic->pawns) {
    ASSERT_NE(pawn->effects, nullptr);
    EXPECT_TRUE(pawn->effects->gameObject().activeInHierarchy() || !pawn->gameObject().activeInHierarchy());
    ASSERT_NE(pawn->effects->trailRenderer, nullptr);
    if (!pawn->effects->trailFadeInCoroutine.IsRunning() && !pawn->speedBoost)
      EXPECT_FALSE(pawn->effects->trailRenderer->gameObject().activeSelf());
  }

  const TeamSkin* team = CurrentSkins::Get().teamSkins.front();
  int started = 0;
  for (const Opponent* o : The::raceLogic->opponents) {
    if (!o->vehicleSkin) continue;  // a hidden opponent dresses when it first runs
    ++started;
    EXPECT_EQ(o->teamSkin, team);
    ASSERT_FALSE(o->charSkins.empty());
    EXPECT_EQ(o->charSkins.front()->itemName(), CharSkin::AllCharSkins().front()->itemName());
    for (const MeshRenderer* r : o->charSkins.front()->teamColorRenderers) EXPECT_EQ(r->sharedMaterial, team->material);
  }
  EXPECT_GE(started, 2);

  // A different vehicle for the shop's equip: the old model goes, the new posture follows.
  const PawnSkin* board = PawnSkin::GetPawnSkin("Skateboard");
  ASSERT_NE(board, nullptr);
  player.SetSkin(board);
  RunFrames(2);
  EXPECT_EQ(player.vehicleSkin->itemName(), "Skateboard");
  EXPECT_EQ(player.graphicsHolder->gameObject().GetComponentsInChildren<PawnSkin>(true).size(), 1u);
  const CharSkin& rider = *player.charSkins.front();
  EXPECT_EQ(rider.animator()->GetInteger(RiderParameters::POSTURE_ID), static_cast<int>(Position::Surfing));
  EXPECT_TRUE(RiderReaches("Ride3"));
}

TEST_F(PawnSkinsTest, AThreeSeatVehicleSeatsThreeRidersWithTheirSeatsOffsetsAndTheTeamColour) {
  StartRace();
  Opponent* opponent = The::raceLogic->opponents.front();
  ASSERT_NE(opponent, nullptr);
  RunFrames(2);
  const PawnSkin* couch = PawnSkin::GetPawnSkin("Couch");
  ASSERT_NE(couch, nullptr);
  ASSERT_EQ(couch->charSkinHolders.size(), 3u);
  opponent->SetSkin(couch);
  ASSERT_EQ(opponent->charSkins.size(), 3u);
  std::set<float> offsets;
  for (size_t i = 0; i < 3; ++i) {
    const CharSkin& rider = *opponent->charSkins[i];
    const PawnSkin::PawnHolder& seat = opponent->vehicleSkin->charSkinHolders[i];
    EXPECT_EQ(rider.parentHolder, seat.transform);
    EXPECT_EQ(rider.transform().parent(), seat.transform);
    EXPECT_FLOAT_EQ(rider.animator()->GetFloat(RiderParameters::CYCLE_OFFSET), seat.animationOffset);
    offsets.insert(seat.animationOffset);
    ASSERT_FALSE(rider.teamColorRenderers.empty());
    for (const MeshRenderer* r : rider.teamColorRenderers) EXPECT_EQ(r->sharedMaterial, opponent->teamSkin->material);
  }
  EXPECT_EQ(offsets.size(), 3u) << "the riders run out of step";
}

TEST_F(PawnSkinsTest, TheRidersAreToldEveryMomentOfARace) {
  StartRace();
  Player& player = *The::player;
  const CharSkin& rider = *player.charSkins.front();
  const int posture = static_cast<int>(player.vehicleSkin->characterPosition);
  EXPECT_EQ(rider.animator()->GetInteger(RiderParameters::POSTURE_ID), posture);
  EXPECT_TRUE(RiderReaches("Ride"));
  RunFrames(60);
  EXPECT_NE(rider.animator()->GetFloat(RiderParameters::SPEED_Z), 0.0f) << "0.1 x the forward speed";
  EXPECT_NEAR(rider.animator()->GetFloat(RiderParameters::SPEED_Z), 0.1f * player.localVelocity.z, 2.0f);

  // Up off the ground and flipping: the tuck; down again: no flip, the landing.
  player.Jump(60.0f, Pawn::PhysicsMode::Normal);
  ASSERT_TRUE(RunUntil([&] { return !player.grounded; }, 30));
  player.UpdateFlip(FRAME_TIME, true);
  EXPECT_TRUE(rider.animator()->GetBool(RiderParameters::FLIPPING));
  EXPECT_TRUE(RiderReaches("Flip", 10));
  ASSERT_TRUE(RunUntil([&] { return player.grounded; }, 600));
  EXPECT_FALSE(rider.animator()->GetBool(RiderParameters::FLIPPING));
  EXPECT_FALSE(rider.animator()->GetBool(RiderParameters::FLAILING));
  EXPECT_TRUE(RiderReaches("Land", 30) || RiderReaches("Ride", 30));

  // The grab raises the arms; the throw ends it.
  Opponent* target = player.GetNearestThrowTarget();
  if (target) {
    player.GrabThrowObject(target);
    EXPECT_TRUE(RiderReaches("Grab", 10)) << StateOf(rider);
    EXPECT_TRUE(RiderReaches("Ride", 200));
  }

  // A death sends the riders flailing; the respawn seats them calm again.
  player.Death(Vec3(0.0f, 20.0f, 0.0f), Pawn::DeathType::Explosion);
  EXPECT_TRUE(rider.animator()->GetBool(RiderParameters::FLAILING));
  EXPECT_TRUE(RiderReaches("Flail", 10));
  ASSERT_TRUE(RunUntil([&] { return !player.dead; }, 600));
  RunFrames(2);
  EXPECT_FALSE(rider.animator()->GetBool(RiderParameters::FLAILING));
  EXPECT_TRUE(RiderReaches("Ride", 60)) << StateOf(rider);

  // Over the line first: a win emote of 0..6; an opponent behind: a lose emote of 0..2.
  player.SetRacePosition(1, true);
  player.CrossFinishline();
  const int emote = rider.animator()->GetInteger(RiderParameters::EMOTE_ID);
  EXPECT_GE(emote, 0);
  EXPECT_LE(emote, 6);
  EXPECT_TRUE(RiderReaches("Win" + std::to_string(emote), 30));
  Opponent* loser = The::raceLogic->opponents.back();
  ASSERT_FALSE(loser->charSkins.empty());
  loser->SetRacePosition(3, true);
  loser->CrossFinishline();
  const int loseEmote = loser->charSkins.front()->animator()->GetInteger(RiderParameters::EMOTE_ID);
  EXPECT_GE(loseEmote, 0);
  EXPECT_LE(loseEmote, 2);
  RunFrames(3);
  if (loser->gameObject().activeInHierarchy() && !loser->cheapMode)
    EXPECT_EQ(StateOf(*loser->charSkins.front()), "Lose" + std::to_string(loseEmote));

  // Switched off and on after the finish, the winner cheers again.
  player.gameObject().SetActive(false);
  player.gameObject().SetActive(true);
  EXPECT_TRUE(rider.animator()->GetTrigger(RiderParameters::WIN));
  EXPECT_TRUE(RiderReaches("Win", 30));
}

// The cheer's clip event throws the rider's confetti; another emote throws none.
TEST_F(PawnSkinsTest, TheCheerThrowsConfettiThroughItsClipsEvent) {
  ASSERT_TRUE(BootToMainMenu());
  const CharSkin* stickman = CharSkin::GetCharSkin("Stickman");
  ASSERT_NE(stickman, nullptr);
  for (const char* emote : {"Win0", "Win1"}) {
    SCOPED_TRACE(emote);
    GameObject& copy = engine_->scene().Instantiate(stickman->gameObject());
    CharSkin& rider = *copy.GetComponent<CharSkin>();
    rider.Setup(nullptr);
    RunFrames(1);  // the event receiver starts and listens
    const AnimEvent* events = copy.GetComponent<AnimEvent>();
    ASSERT_NE(events, nullptr);
    ASSERT_NE(events->particles01, nullptr);
    rider.animator()->Play(emote);
    RunFrames(30);
    EXPECT_EQ(events->particles01->particleCount() > 0, std::string(emote) == "Win0");
    engine_->scene().DestroyImmediate(&copy);
  }
}

TEST_F(PawnSkinsTest, AGooglyEyePushedPastItsRimIsPutBackAndBouncesWithFortyPercent) {
  Scene scene;
  GameObject& spaceObject = scene.CreateGameObject("EyeSpace");
  GameObject& pupil = scene.CreateGameObject("Pupil", &spaceObject.transform());
  GooglyEye& eye = spaceObject.AddComponent<GooglyEye>();
  eye.eye = &pupil.transform();
  eye.space = &spaceObject.transform();
  eye.gravityMultiplier = 0.0f;
  eye.lastPosition = spaceObject.transform().position();  // the head stands still
  eye.velocity = Vec3(10.0f, 0.0f, 0.0f);
  pupil.transform().SetLocalPosition(Vec3(0.35f, 0.0f, 0.05f));
  eye.Step(0.01f, Vec3(0.0f));  // 0.35 + 0.1 lands past the 0.4 rim
  EXPECT_NEAR(pupil.transform().localPosition.x, 0.4f, 1e-5f);
  EXPECT_NEAR(pupil.transform().localPosition.y, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(pupil.transform().localPosition.z, 0.05f) << "the pupil keeps its depth";
  EXPECT_NEAR(eye.velocity.x, -4.0f, 1e-4f) << "back inward at 40 % of its speed";
  // Gravity pulls it down within the plane; the plane's depth axis never moves it.
  eye.gravityMultiplier = 1.0f;
  eye.velocity = Vec3(0.0f);
  pupil.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.05f));
  eye.Step(0.1f, Vec3(0.0f, -30.0f, -30.0f));
  EXPECT_LT(pupil.transform().localPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(eye.velocity.z, 0.0f);
}

}  // namespace
}  // namespace velora::test
