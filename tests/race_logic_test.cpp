#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/place_info_field.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/path_node.hpp"
#include "game/track/track.hpp"
#include "support/race_stage.hpp"

using namespace velora;

namespace {

struct RaceLogicTest : ::testing::Test {
  RaceStage stage;
  void TearDown() override { Input::State().Reset(); }
};

struct LineGrab {
  int placeAtLine = 0;
  bool grabbedAsItCrossed = false;  // the grab began in the frame of the crossing
  int place = 0;
  bool forced = false;
  bool won = false;
};

// The player rides over the finish line (at 300) into a pawn standing just beyond it, on the
// piece the line starts, and so grabs it as it crosses, inside the finish window. The places
// are set by hand; the finish sequence decides the level from the player's own place.
LineGrab GrabAtTheLine(RaceStage& stage, int playerPlace, bool standingPawnFinished) {
  GameLogic::SetLinks(nullptr);  // the real scene's links: the finish reads the player itself
  Var::gameSaveData() = GameSaveData();
  for (PathNode* node : stage.harness.track->pathNodes)
    if (node->position == 300.0f) node->nodeType = PathNode::PathNodeType::Finish;
  Player& player = stage.AddPlayer(Vec3(0, 0, 285));
  Opponent& standing = stage.AddOpponent(Vec3(0, 0, 300.5f));
  stage.Setup();
  stage.Step();  // the ranking starts with the first frame; from here on places are by hand
  stage.raceLogic->StopAllSequences();
  standing.isStatic = true;
  player.SetRacePosition(playerPlace, false);
  standing.SetRacePosition(playerPlace == 1 ? 2 : 1, false);
  standing.raceFinished = standingPawnFinished;
  player.StartRacing();
  player.velocity.z = 40.0f;
  for (int i = 0; i < 120 && !player.raceFinished; ++i) stage.Step();
  LineGrab result;
  result.placeAtLine = player.racePosition;
  result.grabbedAsItCrossed = player.raceFinished && player.grabThrowing && player.grabbedOnFinish;
  stage.StepSeconds(3.0f);
  result.place = player.racePosition;
  result.forced = stage.harness.gameLogic->racePositionOnFinishForced;
  result.won = Var::gameSaveData().levelPack.overallLevel == 1;  // advanced by the won race
  EXPECT_EQ(stage.harness.gameLogic->CurrentGameState(), GameLogic::GameState::LevelComplete);
  EXPECT_TRUE(standing.dead);  // thrown
  Var::gameSaveData() = GameSaveData();
  return result;
}

}  // namespace

TEST_F(RaceLogicTest, RanksByProgressTenTimesASecondAndTiesKeepTheirOrder) {
  Opponent& a = stage.AddOpponent(Vec3(0, 0, 100));
  Opponent& b = stage.AddOpponent(Vec3(0, 0, 200));
  Opponent& c = stage.AddOpponent(Vec3(0, 0, 200));
  stage.Setup();
  stage.StepSeconds(0.15f);  // the first pass runs before any progress is known
  EXPECT_EQ(b.racePosition, 1);
  EXPECT_EQ(c.racePosition, 2);  // equal with b, kept behind it
  EXPECT_EQ(a.racePosition, 3);
  EXPECT_EQ(stage.raceLogic->pawns.front(), &b);
  EXPECT_EQ(c.racePlaceText, stage.raceLogic->placeStrings[1]);
  // The pass waits 0.1 s: a move shows in the places only at the next pass.
  a.SetPositionOnTrack(Vec3(0, 0, 300));
  a.RefreshRaceProgress();
  stage.Step(1);
  EXPECT_EQ(a.racePosition, 3);
  stage.StepSeconds(0.12f);
  EXPECT_EQ(a.racePosition, 1);
  EXPECT_EQ(b.racePosition, 2);
  EXPECT_EQ(c.racePosition, 3);
}

TEST_F(RaceLogicTest, CrownFollowsTheLeadAndHidesAQuarterSecondAfterLosingIt) {
  Opponent& a = stage.AddOpponent(Vec3(0, 0, 200));
  Opponent& b = stage.AddOpponent(Vec3(0, 0, 100));
  stage.Setup();
  stage.StepSeconds(0.15f);
  stage.raceLogic->StopAllSequences();  // places are set by hand from here on
  ASSERT_EQ(a.racePosition, 1);
  EXPECT_TRUE(a.rewardObjectShown());
  EXPECT_TRUE(a.RewardAnimator().GetTrigger("Enable"));
  EXPECT_FALSE(b.rewardObjectShown());

  // b takes the lead: shown at once; a gets "Disable" and keeps the crown for 0.25 s.
  b.SetRacePosition(1, false);
  a.SetRacePosition(2, false);
  EXPECT_TRUE(b.rewardObjectShown());
  EXPECT_TRUE(a.RewardAnimator().GetTrigger("Disable"));
  EXPECT_TRUE(a.rewardObjectShown());
  stage.StepSeconds(0.2f);
  EXPECT_TRUE(a.rewardObjectShown());
  stage.StepSeconds(0.1f);
  EXPECT_FALSE(a.rewardObjectShown());

  // Regained within the 0.25 s: the crown never goes.
  b.SetRacePosition(2, false);
  stage.StepSeconds(0.1f);
  b.SetRacePosition(1, false);
  stage.StepSeconds(0.5f);
  EXPECT_TRUE(b.rewardObjectShown());
}

TEST_F(RaceLogicTest, LeaderGetsTheLeastDragAndEveryPlaceChangeDrawsAnew) {
  OrvantaGameConfig& config = Orvanta::gameConfig();
  config.opponentMinDrag = 1.1f;
  config.opponentMaxDrag = 1.3f;
  Opponent& a = stage.AddOpponent(Vec3(0, 0, 100));
  Opponent& b = stage.AddOpponent(Vec3(0, 0, 200));
  stage.Setup();
  stage.StepSeconds(0.15f);
  stage.raceLogic->StopAllSequences();
  EXPECT_FLOAT_EQ(b.zDamping, 1.1f);
  EXPECT_GE(a.zDamping, 1.1f);
  EXPECT_LE(a.zDamping, 1.3f);
  int changed = 0;
  for (int i = 0; i < 20; ++i) {
    const float before = b.zDamping;
    b.SetRacePosition(i % 2 == 0 ? 2 : 1, false);
    if (b.racePosition == 1) {
      EXPECT_FLOAT_EQ(b.zDamping, 1.1f);
    }
    changed += b.zDamping != before;
    const float same = b.zDamping;
    b.SetRacePosition(b.racePosition, false);  // no change of place: no new drag
    EXPECT_EQ(b.zDamping, same);
  }
  EXPECT_GT(changed, 15);
}

TEST_F(RaceLogicTest, AStartingOpponentThatTakesTheLeadDuringTheStartRampEndsWithTheLeastDrag) {
  OrvantaGameConfig& config = Orvanta::gameConfig();
  config.opponentMinDrag = 1.1f;
  config.opponentMaxDrag = 2.0f;
  Opponent& second = stage.AddOpponent(Vec3(0, 0, 100));
  Opponent& leader = stage.AddOpponent(Vec3(0, 0, 200));
  stage.Setup();
  // As the track starts them: no place yet, so each ramps toward a drawn drag.
  second.SetZDamping(true);
  leader.SetZDamping(true);
  EXPECT_EQ(leader.zDamping, 0.0f);
  stage.StepSeconds(2.5f);  // ranked meanwhile: the leader's ramp now heads for the least drag
  EXPECT_EQ(leader.racePosition, 1);
  EXPECT_NEAR(leader.zDamping, 0.5f * 1.1f, 0.02f);
  stage.StepSeconds(3.0f);
  EXPECT_FLOAT_EQ(leader.zDamping, 1.1f);
  EXPECT_FLOAT_EQ(second.zDamping, second.chosenZDamping);
  EXPECT_GE(second.zDamping, 1.1f);
  EXPECT_LE(second.zDamping, 2.0f);
  // After the ramp a new place takes its drag at once.
  stage.raceLogic->StopAllSequences();
  second.SetRacePosition(1, false);
  EXPECT_FLOAT_EQ(second.zDamping, 1.1f);
}

TEST_F(RaceLogicTest, OpponentFarBehindThePlayerRunsCheapButKeepsMoving) {
  Player& player = stage.AddPlayer(Vec3(0, 0, 300));
  Opponent& opponent = stage.AddOpponent(Vec3(5, 0, 275));  // 25 behind
  stage.Setup();
  opponent.StartRacing();
  opponent.velocity = Vec3(10.0f, 4.0f, 30.0f);
  player.isStatic = true;  // the player stands where it is
  stage.Step(2);
  EXPECT_TRUE(opponent.cheapMode);
  EXPECT_EQ(opponent.velocity.x, 0.0f);
  EXPECT_EQ(opponent.velocity.y, 0.0f);
  EXPECT_FALSE(opponent.graphicsHolder->gameObject().activeSelf());
  const float z = opponent.position.z;
  stage.StepSeconds(0.2f);
  EXPECT_GT(opponent.position.z, z + 3.0f);
}

TEST_F(RaceLogicTest, OpponentsParkBeyondTheFinishFacingBackAndStop) {
  // The line is crossed at 300, well before the end of the track.
  for (PathNode* node : stage.harness.track->pathNodes)
    if (node->position == 300.0f) node->nodeType = PathNode::PathNodeType::Finish;
  Opponent& opponent = stage.AddOpponent(Vec3(0, 0, 260));
  stage.Setup();
  opponent.StartRacing();
  opponent.velocity.z = 60.0f;
  for (int i = 0; i < 60 * 20 && !opponent.isStatic; ++i) stage.Step();
  ASSERT_TRUE(opponent.raceFinished);
  ASSERT_TRUE(opponent.isStatic);
  const Vec3 target = opponent.parkingTarget;
  // Without a finish piece the spot is reckoned from where the line was crossed.
  EXPECT_GE(target.z, 300.0f + 6.0f - 1e-3f);
  EXPECT_LE(target.z, 300.0f + 2.0f + 30.0f + 1e-3f);
  EXPECT_LE(std::fabs(target.x), 8.0f);
  EXPECT_LT(std::hypot(opponent.position.x - target.x, opponent.position.z - target.z), 2.0f);
  EXPECT_GT(std::fabs(opponent.directionTarget), 150.0f);  // turned to face back up the track
  const Vec3 parked = opponent.position;
  stage.StepSeconds(1.0f);
  EXPECT_EQ(opponent.position, parked);  // no longer updated
}

TEST_F(RaceLogicTest, GrabAtTheFinishMovesThePlayerUpAPlace) {
  Player& player = stage.AddPlayer(Vec3(0, 0, 590));
  Opponent& opponent = stage.AddOpponent(Vec3(0, 0, 595));
  stage.Setup();
  player.SetRacePosition(2, false);
  player.raceFinished = true;  // finished second, the finish window still open
  stage.harness.gameLogic->finishThrowTime = true;
  player.GrabThrowObject(&opponent);
  EXPECT_TRUE(player.grabThrowing);
  EXPECT_TRUE(opponent.beingGrabbed);
  EXPECT_TRUE(player.grabbedOnFinish);
  stage.StepSeconds(1.2f);
  EXPECT_EQ(player.racePosition, 1);
  EXPECT_TRUE(stage.harness.gameLogic->racePositionOnFinishForced);
  EXPECT_TRUE(opponent.dead);
  stage.StepSeconds(1.0f);
  EXPECT_FALSE(player.grabThrowing);
  // Once the window has closed a finished player grabs nothing.
  stage.harness.gameLogic->finishThrowTime = false;
  player.GrabThrowObject(&opponent);
  EXPECT_FALSE(player.grabThrowing);
}

TEST_F(RaceLogicTest, SecondAcrossTheLineGrabbingTheWinnerThereWinsTheLevelInFirstPlace) {
  const LineGrab grab = GrabAtTheLine(stage, 2, true);
  EXPECT_EQ(grab.placeAtLine, 2);
  EXPECT_TRUE(grab.grabbedAsItCrossed);
  EXPECT_EQ(grab.place, 1);
  EXPECT_TRUE(grab.forced);
  EXPECT_TRUE(grab.won);  // decided on the place the throw gave, not the one at the line
}

TEST_F(RaceLogicTest, FirstAcrossTheLineGrabbingThereStaysFirstAndWins) {
  const LineGrab grab = GrabAtTheLine(stage, 1, false);
  EXPECT_EQ(grab.placeAtLine, 1);
  EXPECT_TRUE(grab.grabbedAsItCrossed);
  EXPECT_EQ(grab.place, 1);
  EXPECT_FALSE(grab.forced);  // nothing was improved
  EXPECT_TRUE(grab.won);
}

TEST_F(RaceLogicTest, ThrowTargetIsTheNearestLivingOpponentClearlyAhead) {
  Player& player = stage.AddPlayer(Vec3(0, 0, 200));
  Opponent& level = stage.AddOpponent(Vec3(3, 0, 200.1f));
  Opponent& far = stage.AddOpponent(Vec3(0, 0, 260));
  Opponent& near = stage.AddOpponent(Vec3(0, 0, 230));
  Opponent& behind = stage.AddOpponent(Vec3(0, 0, 190));
  stage.Setup();
  stage.Step();
  EXPECT_EQ(player.GetNearestThrowTarget(), &near);
  near.gameObject().SetActive(false);
  EXPECT_EQ(player.GetNearestThrowTarget(), &far);
  far.dead = true;
  EXPECT_EQ(player.GetNearestThrowTarget(), nullptr);
  (void)level;
  (void)behind;
}

TEST_F(RaceLogicTest, ResultsRowShowsPlaceNameAndCoins) {
  Orvanta::resetForTests();
  Orvanta::configure(PublisherSettings{}, VELORA_CONTENT_DIR);
  Orvanta::init(OrvantaConfig{});
  Opponent& opponent = stage.AddOpponent(Vec3(0, 0, 100));
  opponent.SetPawnName("Ada");
  opponent.racePosition = 2;
  opponent.coins = 41.0f;
  PlaceInfoField row;
  row.Setup(&opponent);
  EXPECT_EQ(row.placeText, "2<size=30>nd</size>");
  EXPECT_EQ(row.nameText, "Ada");
  EXPECT_EQ(row.coinText, "41");
  // A plain decimal number however large, fractions kept to what the float holds.
  struct Case {
    float coins;
    const char* text;
  };
  float threeCoins = 0.0f;
  for (int i = 0; i < 3; ++i) threeCoins += 1.1f;  // three coins at the coin bonus of its second level
  for (const Case& c : {Case{1000000.0f, "1000000"}, Case{41.5f, "41.5"}, Case{threeCoins, "3.3"}}) {
    opponent.coins = c.coins;
    row.Setup(&opponent);
    EXPECT_EQ(row.coinText, c.text) << c.coins;
  }
  EXPECT_EQ(opponent.gameObject().name, "Opponent Ada");
  Orvanta::resetForTests();
}
