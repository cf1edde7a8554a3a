// The power-ups' own rules on a straight stage: the shipped templates of the sword ring, the
// magnet, the boxes, coins and keys, held by a player that the stage's physics and sequences
// drive; the edge cases a whole race rarely meets.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/var.hpp"
#include "game/items/item.hpp"
#include "game/items/magnet_power_up.hpp"
#include "game/items/melee_ring.hpp"
#include "game/items/pickup_feedback.hpp"
#include "game/items/prop.hpp"
#include "game/items/weapon.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/velora_initializer.hpp"
#include "support/fresh_save.hpp"
#include "support/race_stage.hpp"

using namespace velora;

namespace {

// The configuration as the test sets it, back to what it was afterwards.
struct ConfigScope {
  // Copies the whole configuration when the fixture is built and assigns it back when it is
  // destroyed, so a test may change any field without cleaning up, even when an ASSERT ends it
  // early.
  OrvantaGameConfig saved = Orvanta::gameConfig();
  ~ConfigScope() { Orvanta::gameConfig() = saved; }
};

// Members are destroyed in reverse order: the stage is gone before config puts the old
// configuration back, so nothing on the stage sees the values change under it.
struct PowerUpsTest : ::testing::Test {
  const ItemModels& items = TrackContent::Get().items;
  ConfigScope config;
  RaceStage stage;
  FreshSave freshSave;
  Player* player = nullptr;

  void SetUp() override {
    player = &stage.AddPlayer(Vec3(0, 0, 50));
    stage.Setup();
    stage.Step(1);  // the player's first frame drops any weapon: the tests hand theirs after it
  }
  Scene& scene() { return stage.harness.engine.scene(); }
  // Puts a copy of the template at distance z along the track, turned as the track is there; local
  // is the offset in that frame, by default 2 up.
  GameObject& Place(const Template& t, float z, const Vec3& local = Vec3(0.0f, 2.0f, 0.0f)) {
    return scene().Instantiate(t, stage.harness.WorldAt(z, local), stage.harness.RotationAt(z));
  }
  // SetWeapon puts a new ring in place of the last power-up, so don't keep a reference from an
  // earlier call. The cast is dereferenced at once and needs the template to yield a MeleeRing.
  MeleeRing& Ring() {
    player->SetWeapon(items.meleeRing);
    return *dynamic_cast<MeleeRing*>(player->powerUp);
  }
  // What the ring's trigger volume reports when `other` enters it.
  static void Touch(MeleeRing& ring, GameObject& other) { ring.gameObject().SendTriggerEnter(*other.GetComponent<Collider>()); }
};

// With a positive ring duration the sword count is that duration over the time per sword, rounded
// up: 2.5 over 1 gives 3, and 2 over 0, read as 1, gives 2. With a duration of 0 it is swordCount
// itself.
TEST_F(PowerUpsTest, SwordCountAndSheddingFollowTheConfiguredDuration) {
  struct Case {
    float meleeRingDuration;
    float singleSwordDuration;
    int swordCount;
    size_t swords;
    std::vector<float> leftAt;  // swords left after 0.5, 1.5, 2.5, 3.5 s
  };
  const Case cases[] = {
      {0.0f, 1.0f, 8, 8u, {8, 8, 8, 8}},     // no time limit: only hits use them up
      {2.5f, 1.0f, 8, 3u, {3, 2, 1, 0}},     // ceil(2.5 / 1): shed at 1, 2 and 3 s
      {2.0f, 0.0f, 8, 2u, {2, 1, 0, 0}},     // a non-positive sword time counts as 1 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meleeRingDuration);
    // The three settings must be in place before Ring(), because the sword count is checked
    // straight after it with no step in between.
    Orvanta::gameConfig().meleeRingDuration = c.meleeRingDuration;
    Orvanta::gameConfig().singleSwordDuration = c.singleSwordDuration;
    Orvanta::gameConfig().swordCount = c.swordCount;
    MeleeRing& ring = Ring();
    EXPECT_EQ(ring.amount, static_cast<int>(c.swords));
    ASSERT_EQ(ring.weapons.size(), c.swords);
    // Half a second puts the samples midway between the sheddings at whole seconds, so a step of
    // rounding can't change a count.
    stage.StepSeconds(0.5f);
    for (size_t k = 0; k < c.leftAt.size(); ++k) {
      EXPECT_EQ(ring.weapons.size(), static_cast<size_t>(c.leftAt[k])) << "at " << 0.5f + k << " s";
      stage.StepSeconds(1.0f);
    }
    // Emptied by time, the ring stays with the pawn until replaced or removed.
    EXPECT_EQ(player->powerUp, &ring);
    EXPECT_TRUE(player->powerUpActive);
    player->RemoveWeapon();
    stage.Step(1);
  }
}

TEST_F(PowerUpsTest, SwordsSitEvenlyRoundTheRingAndCloseUpWhenOneIsSpent) {
  MeleeRing& ring = Ring();
  const auto check = [&](size_t n) {
    ASSERT_EQ(ring.weapons.size(), n);
    for (size_t i = 0; i < n; ++i) {
      const Transform& t = ring.weapons[i]->transform();
      // Sword i of n stands at i/n of a turn on a circle of radius 2. For n = 8 and i = 2 theta is
      // 90 degrees, so the expected place is (0, 1, 2) and the yaw 180 - 90 = 90.
      const float theta = 2.0f * math::PI * static_cast<float>(i) / static_cast<float>(n);
      EXPECT_NEAR(t.localPosition.x, 2.0f * std::cos(theta), 1e-4f);
      EXPECT_NEAR(t.localPosition.y, 1.0f, 1e-4f);
      EXPECT_NEAR(t.localPosition.z, 2.0f * std::sin(theta), 1e-4f);
      EXPECT_LT(math::Angle(t.localRotation, math::Euler(0.0f, 180.0f - theta * math::RAD2DEG, 0.0f)), 0.1f);
    }
  };
  check(8);
  stage.StepSeconds(0.4f);
  // No step runs between the kill and check(7), so the ring must drop the sword and move the other
  // seven at once, widening the spacing from 45 to about 51.4 degrees.
  ring.weapons[3]->Kill();
  check(7);
}

// Touches are sent by hand, so the outcome hangs on the ring's state and not on driving. The sword
// count is the ledger: 8 while the swords appear, 7 after the one kill, and unchanged by the
// touches after it.
TEST_F(PowerUpsTest, WhileTheSwordsAppearRivalsAreSparedAndPropsBreakForFree) {
  Opponent& rival = stage.AddOpponent(Vec3(3, 0, 50));
  rival.StartRacing();
  MeleeRing& ring = Ring();
  // Seven of the eight swords still to come: none can hit yet.
  Touch(ring, rival.gameObject());
  EXPECT_FALSE(rival.dead);
  EXPECT_EQ(ring.weapons.size(), 8u);
  Prop& crate = stage.harness.AddWall(80, Vec3(0, 1, 0), Vec3(2, 2, 2), true);
  Touch(ring, crate.gameObject());
  EXPECT_TRUE(crate.broken) << "a breakable prop still breaks";
  EXPECT_EQ(ring.weapons.size(), 8u) << "and costs no sword";
  EXPECT_EQ(player->comboAmount, 1);

  stage.StepSeconds(0.3f);  // all appeared: armed
  Touch(ring, rival.gameObject());
  EXPECT_TRUE(rival.dead);
  EXPECT_EQ(ring.weapons.size(), 7u);
  // A rival already down costs nothing more.
  Touch(ring, rival.gameObject());
  EXPECT_EQ(ring.weapons.size(), 7u);
  // Nor does the owner, or a prop that cannot break.
  Touch(ring, player->gameObject());
  Prop& wall = stage.harness.AddWall(90, Vec3(0, 1, 0), Vec3(2, 2, 2), false);
  Touch(ring, wall.gameObject());
  EXPECT_FALSE(wall.broken);
  EXPECT_EQ(ring.weapons.size(), 7u);
  EXPECT_EQ(PickupFeedback::record().lastSound, std::string(PickupFeedback::SWORD_SWING));
}

// SetWeapon and SetMagnet share the single powerUp slot and clear what is in it, while
// RemoveWeapon and RemoveMagnet act on their own kind alone.
TEST_F(PowerUpsTest, OnePowerUpAtATime) {
  player->SetWeapon(items.meleeRing);
  // This pointer is read after the ring is replaced, which relies on the object being marked
  // destroyed first and freed later; no step runs in this test.
  GameObject* ring = &player->powerUp->gameObject();
  player->SetMagnet(items.magnetPowerUp);
  EXPECT_TRUE(ring->isDestroyed()) << "a magnet replaces the ring";
  ASSERT_NE(player->powerUp, nullptr);
  EXPECT_EQ(player->powerUp->type, PowerUp::PowerUpType::Magnet);
  GameObject* magnet = &player->powerUp->gameObject();
  player->RemoveWeapon();
  EXPECT_FALSE(magnet->isDestroyed()) << "RemoveWeapon leaves a magnet";
  player->SetWeapon(items.meleeRing);
  EXPECT_TRUE(magnet->isDestroyed()) << "the ring replaces a magnet";
  player->RemoveMagnet();
  EXPECT_NE(player->powerUp, nullptr) << "RemoveMagnet leaves the ring";
  player->RemoveWeapon();
  EXPECT_EQ(player->powerUp, nullptr);
  EXPECT_FALSE(player->powerUpActive);
}

// What counts is the distance along the track, with 50 + 15 = 65 as the limit: the coin at 64 is
// pulled, the one at 66 is not. Coins 20 and 25 to the side come although that exceeds the range,
// and so does the one 5 behind the player.
TEST_F(PowerUpsTest, TheMagnetPullsEveryCoinUpToItsRangeAheadWhateverTheSideAndNoneFurther) {
  Orvanta::gameConfig().magnetRange = 15.0f;
  TrackPiece& piece = *stage.harness.pieces[0];
  struct Spot {
    float z;  // along the track; the player stands at 50
    float x;
    bool pulled;
  };
  const Spot spots[] = {{45, 0, true},  {50, 20, true}, {60, -25, true},
                        {64, 0, true},  {66, 0, false}, {90, 0, false}};
  std::vector<Coin*> coins;
  for (const Spot& s : spots) coins.push_back(Place(items.coin, s.z, Vec3(s.x, 2.0f, 0.0f)).GetComponent<Coin>());
  // The coins are placed by hand, so the test also lists them on the piece and makes that piece
  // the player's current one before handing over the magnet.
  piece.coins.assign(coins.begin(), coins.end());
  player->currentTrackPiece = &piece;
  stage.Step(1);
  player->SetMagnet(items.magnetPowerUp);
  stage.Step(1);
  for (size_t i = 0; i < coins.size(); ++i)
    EXPECT_EQ(coins[i]->distanceCollecting, spots[i].pulled) << "coin at z " << spots[i].z << " x " << spots[i].x;
  const float before = player->coins;
  stage.StepSeconds(0.3f);
  for (size_t i = 0; i < coins.size(); ++i) EXPECT_EQ(coins[i]->collected, spots[i].pulled) << i;
  EXPECT_FLOAT_EQ(player->coins - before, 4.0f);
  EXPECT_EQ(PickupFeedback::record().lastSound, std::string(PickupFeedback::COLLECT_COIN))
      << "the magnet coin sound has no clip here: the ordinary one plays";
}

TEST_F(PowerUpsTest, ACoinCaughtMidPullWhenTheMagnetGoesHangsThereForGood) {
  TrackPiece& piece = *stage.harness.pieces[0];
  Coin& coin = *Place(items.coin, 60, Vec3(-12.0f, 2.0f, 0.0f)).GetComponent<Coin>();
  piece.coins = {&coin};
  player->currentTrackPiece = &piece;
  player->SetMagnet(items.magnetPowerUp);
  // Two steps start the pull without letting the coin, 10 ahead and 12 to the side, reach the
  // player.
  stage.Step(2);
  ASSERT_TRUE(coin.distanceCollecting);
  player->RemoveMagnet();
  stage.StepSeconds(0.5f);
  // Sampled half a second after the magnet went and compared exactly half a second later, so a
  // leftover drift would show.
  const Vec3 hanging = coin.transform().position();
  stage.StepSeconds(0.5f);
  EXPECT_FALSE(coin.collected);
  EXPECT_TRUE(coin.gameObject().activeSelf());
  EXPECT_EQ(coin.transform().position(), hanging);
  EXPECT_FALSE(coin.collider->enabled()) << "no vehicle can touch it any more";
}

TEST_F(PowerUpsTest, KeysAreCountedPastThreeHeldAndTheCapDecidesWhichOthersGo) {
  struct Case {
    int cap;
    int held;
    bool finishKeysGoAfterFirst;
    bool otherKeysGoAfterFirst;
  };
  for (const Case& c : {Case{1, 3, true, true}, Case{2, 0, true, false}}) {
    SCOPED_TRACE(c.cap);
    Orvanta::gameConfig().keyCollectCapOnTrack = c.cap;
    Var::gameSaveData().keyCount = c.held;
    stage.harness.gameLogic->keysCollected = 0;
    std::vector<int> slots;
    // The hook is static and captures the local slots by reference, so it is reset before the pass
    // ends and the vector dies.
    KeyPickup::playKeyAddAnimation = [&](const Vec3&, int slot) { slots.push_back(slot); };
    KeyPickup& first = *Place(items.key, 200).GetComponent<KeyPickup>();
    KeyPickup& second = *Place(items.key, 300).GetComponent<KeyPickup>();
    KeyPickup& finish = *Place(items.key, 400).GetComponent<KeyPickup>();
    finish.isFinishKey = true;
    stage.harness.track->keys = {&first, &second};
    stage.harness.track->finishKeys = {&finish};
    player->gameObject().SendTriggerEnter(*first.collider);
    stage.Step(2);
    EXPECT_EQ(stage.harness.gameLogic->keysCollected, 1);
    // The save stops at three keys while keysCollected counts on. With 3 held, min(4, 3) leaves 3
    // and the key flies to slot 2; with none held the count becomes 1 and the slot is 0.
    EXPECT_EQ(Var::gameSaveData().keyCount, std::min(c.held + 1, 3));
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0], Var::gameSaveData().keyCount - 1) << "the key flies to the slot it fills (the last when full)";
    EXPECT_EQ(!finish.canCollect, c.finishKeysGoAfterFirst);
    EXPECT_EQ(!second.canCollect, c.otherKeysGoAfterFirst);
    // Entered in the row with a cap of 2, where the second key is still open after the first and
    // taking it reaches the cap.
    if (second.canCollect) {
      player->gameObject().SendTriggerEnter(*second.collider);
      EXPECT_EQ(stage.harness.gameLogic->keysCollected, 2);
      EXPECT_FALSE(finish.canCollect);
    }
    KeyPickup::playKeyAddAnimation = nullptr;
    stage.harness.track->keys.clear();
    stage.harness.track->finishKeys.clear();
  }
}

TEST_F(PowerUpsTest, TheBoxThatReachesTheCapClearsTheOthersButThoseOnItsOwnPiece) {
  Orvanta::gameConfig().powerUpCollectCap = 3;
  TrackPiece* first = stage.harness.pieces[0];
  TrackPiece* second = stage.harness.pieces[1];
  std::vector<PowerupItem*> boxes;
  const struct {
    float z;
    TrackPiece* piece;
  } spots[] = {{60, first}, {70, first}, {80, first}, {90, first}, {150, second}};
  for (const auto& s : spots) {
    PowerupItem* box = Place(items.powerUps[0], s.z).GetComponent<PowerupItem>();
    box->parentTrackPiece = s.piece;
    boxes.push_back(box);
  }
  stage.harness.track->powerUps = boxes;
  for (int i = 0; i < 3; ++i) {
    player->gameObject().SendTriggerEnter(*boxes[i]->collider);
    // i < 2 holds for the first two boxes; the third reaches the cap of 3 and must switch off box
    // 4, which belongs to the second piece.
    EXPECT_EQ(boxes[4]->gameObject().activeSelf(), i < 2) << "after box " << i;
  }
  EXPECT_EQ(stage.harness.gameLogic->powerUpsCollected, 3);
  EXPECT_TRUE(boxes[3]->gameObject().activeSelf()) << "on the same piece as the third";
  stage.harness.track->powerUps.clear();
}

TEST_F(PowerUpsTest, ACoinShowsItsBurstTheLighterOneOnALowEndDeviceAndBuzzesWhenVibrationIsOn) {
  ResourceManager& registry = scene().CreateGameObject("Resources").AddComponent<ResourceManager>();
  TrackContent::Get().FillRegistry(registry);
  ASSERT_TRUE(registry.effects.coinCollect.valid());
  ASSERT_TRUE(registry.effects.coinLowGraphicsCollect.valid());
  struct Case {
    bool badDevice;
    bool vibration;
    const char* effect;
  };
  float z = 60.0f;
  for (const Case& c : {Case{false, true, "CoinCollect"}, Case{true, false, "CoinLowGraphicsCollect"}}) {
    SCOPED_TRACE(c.effect);
    VeloraInitializer::badDevice = c.badDevice;
    Var::settingsSaveData().vibrationsEnabled = c.vibration;
    Var::RefreshSettingsValues();  // as the game applies a loaded or changed setting
    // The record adds up across coins, so the impacts are compared as a difference.
    const int impacts = PickupFeedback::record().impacts;
    Coin& coin = *Place(items.coin, z += 10.0f).GetComponent<Coin>();
    player->gameObject().SendTriggerEnter(*coin.collider);
    EXPECT_EQ(PickupFeedback::record().lastSound, std::string(PickupFeedback::COLLECT_COIN));
    EXPECT_EQ(PickupFeedback::record().impacts - impacts, c.vibration ? 1 : 0);
    stage.Step(1);
    // The burst plays at the coin, from the copies made for this device's effect.
    GameObject* holder = scene().Find("ItemEffects");
    ASSERT_NE(holder, nullptr);
    int playing = 0;
    for (ParticleSystem* burst : holder->GetComponentsInChildren<ParticleSystem>()) {
      // Idle copies have no particles and are skipped. Since exactly one may be playing, the
      // second pass also shows that the first coin's burst is no longer visible.
      if (burst->particleCount() == 0) continue;
      ++playing;
      // rfind from position 0 is a prefix test. CoinCollect is no prefix of
      // CoinLowGraphicsCollect, so neither effect can pass for the other.
      EXPECT_EQ(burst->gameObject().name.rfind(c.effect, 0), 0u) << burst->gameObject().name;
      EXPECT_LT(glm::distance(burst->transform().position(), coin.transform().position()), 3.0f);
    }
    EXPECT_EQ(playing, 1);
  }
  // These settings are static and outside what ConfigScope restores, so they are set back by hand,
  // with the refresh that carries the saved setting into the values in use.
  VeloraInitializer::badDevice = false;
  Var::settingsSaveData().vibrationsEnabled = false;
  Var::RefreshSettingsValues();
}

}  // namespace
