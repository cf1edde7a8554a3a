// The player's pick-ups: coins, chest keys and power-up boxes of the authored content, met
// through the physics triggers as the player drives, or handed to the player's trigger hook.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/var.hpp"
#include "game/items/item.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "support/fresh_save.hpp"
#include "support/race_stage.hpp"

using namespace velora;

namespace {

struct PlayerItemsTest : ::testing::Test {

  // An item from the content's template, standing on the track's centre line at `z`, as high
  // as the content's coin lines put coins.
  GameObject& Place(const Template& item, float z) {
    return stage.harness.engine.scene().Instantiate(item, stage.harness.WorldAt(z, Vec3(0.0f, 2.0f, 0.0f)),
                                                    stage.harness.RotationAt(z));
  }
  static Collider& VolumeOf(GameObject& item) { return *item.GetComponent<Collider>(); }

  RaceStage stage;
  FreshSave freshSave;
};

struct Ride {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float coins = 0.0f;
  double balance = 0.0;
  std::vector<Coin*> line;
};

// The player drives at speed with the throttle held through a line of `coinCount` coins 8 apart.
Ride RideThroughCoins(int coinCount, int coinBonusLevel) {
  Var::gameSaveData() = GameSaveData();
  Var::gameSaveData().flipRewardUpgradeLevel = coinBonusLevel;
  Ride ride;
  {
    RaceStage stage;
    Player& player = stage.AddPlayer(Vec3(0, 0, 20));
    stage.Setup();
    player.autoThrottle = true;
    player.StartRacing();
    player.velocity.z = 60.0f;
    for (int i = 0; i < coinCount; ++i) {
      const float z = 40.0f + 8.0f * static_cast<float>(i);
      GameObject& coin = stage.harness.engine.scene().Instantiate(
          TrackContent::Get().items.coin, stage.harness.WorldAt(z, Vec3(0.0f, 2.0f, 0.0f)), stage.harness.RotationAt(z));
      ride.line.push_back(coin.GetComponent<Coin>());
    }
    stage.StepSeconds(3.0f);
    EXPECT_GT(player.position.z, 40.0f + 8.0f * static_cast<float>(coinCount));
    ride.position = player.position;
    ride.velocity = player.velocity;
    ride.coins = player.coins;
    ride.balance = CoinBalance();
    for (Coin* coin : ride.line) {
      EXPECT_TRUE(coin->collected);
      EXPECT_FALSE(coin->gameObject().activeSelf());
    }
    ride.line.clear();  // the scene goes with the stage
  }
  Var::gameSaveData() = GameSaveData();
  return ride;
}

}  // namespace

TEST(PlayerCoinRide, EveryCoinOfALinePaysTheCoinBonusOnceAndNeverSlowsTheVehicle) {
  const Ride empty = RideThroughCoins(0, 1);
  EXPECT_EQ(empty.coins, 0.0f);
  struct Case {
    int coinBonusLevel;
    float coinValue;
  };
  for (const Case& c : {Case{1, 1.0f}, Case{4, 1.3f}}) {
    const Ride ride = RideThroughCoins(6, c.coinBonusLevel);
    EXPECT_NEAR(ride.coins, 6.0f * c.coinValue, 1e-4f) << c.coinBonusLevel;
    EXPECT_NEAR(ride.balance, 6.0 * c.coinValue, 1e-4) << c.coinBonusLevel;  // the streak was paid
    // The coins are trigger volumes: the ride is the one without them.
    EXPECT_NEAR(ride.position.z, empty.position.z, 1e-3f);
    EXPECT_NEAR(ride.position.x, empty.position.x, 1e-3f);
    EXPECT_NEAR(ride.velocity.z, empty.velocity.z, 1e-3f);
  }
}

TEST_F(PlayerItemsTest, ADeadPlayerCollectsNothingAndACoinPaysOnlyOnce) {
  Player& player = stage.AddPlayer(Vec3(0, 0, 20));
  stage.Setup();
  GameObject& object = Place(TrackContent::Get().items.coin, 300.0f);
  Coin& coin = *object.GetComponent<Coin>();

  player.dead = true;
  player.gameObject().SendTriggerEnter(VolumeOf(object));
  EXPECT_FALSE(coin.collected);
  EXPECT_TRUE(object.activeSelf());
  EXPECT_EQ(player.coins, 0.0f);

  player.dead = false;
  player.gameObject().SendTriggerEnter(VolumeOf(object));
  EXPECT_TRUE(coin.collected);
  EXPECT_FALSE(object.activeSelf());
  EXPECT_EQ(player.coins, 1.0f);

  // Switched on again (the finish piece does so with its coins), it pays nothing more.
  object.SetActive(true);
  player.gameObject().SendTriggerEnter(VolumeOf(object));
  coin.Collect(player);
  EXPECT_EQ(player.coins, 1.0f);
}

TEST_F(PlayerItemsTest, AKeyIsCountedHeldAtMostThreeAndTheOtherKeysDisappear) {
  Player& player = stage.AddPlayer(Vec3(0, 0, 20));
  Opponent& opponent = stage.AddOpponent(Vec3(0, 0, 30));
  stage.Setup();
  GameObject& first = Place(TrackContent::Get().items.key, 300.0f);
  GameObject& second = Place(TrackContent::Get().items.key, 400.0f);
  KeyPickup& key = *first.GetComponent<KeyPickup>();
  KeyPickup& other = *second.GetComponent<KeyPickup>();
  stage.harness.track->keys = {&key, &other};

  key.Collect(opponent);  // only the player collects
  EXPECT_FALSE(key.collected);

  Var::gameSaveData().keyCount = 3;
  player.gameObject().SendTriggerEnter(VolumeOf(first));
  EXPECT_TRUE(key.collected);
  EXPECT_EQ(stage.harness.gameLogic->keysCollected, 1);
  EXPECT_EQ(Var::gameSaveData().keyCount, 3);
  // With one key a race, the first one collected makes the others go.
  EXPECT_FALSE(other.canCollect);
  EXPECT_FALSE(other.collected);
  stage.StepSeconds(0.6f);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_FALSE(second.activeSelf());
  player.gameObject().SendTriggerEnter(VolumeOf(second));
  EXPECT_FALSE(other.collected);
  EXPECT_EQ(stage.harness.gameLogic->keysCollected, 1);
}

TEST_F(PlayerItemsTest, AKeyIsAddedToTheHeldOnes) {
  Player& player = stage.AddPlayer(Vec3(0, 0, 20));
  stage.Setup();
  GameObject& object = Place(TrackContent::Get().items.key, 300.0f);
  Var::gameSaveData().keyCount = 1;
  player.gameObject().SendTriggerEnter(VolumeOf(object));
  EXPECT_EQ(Var::gameSaveData().keyCount, 2);
  EXPECT_TRUE(object.activeSelf());  // it goes a frame later
  stage.Step(2);
  EXPECT_FALSE(object.activeSelf());
}
