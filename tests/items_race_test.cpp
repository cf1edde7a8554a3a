// Pick-ups and power-ups in the running game: the game boots through its loading scene onto a
// generated level with the content it ships, the bot rides it through the player's input, and
// the player takes the boxes the level's own spawners made (through the player's trigger hook,
// as driving through them does).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/keys_ui.hpp"
#include "game/items/item.hpp"
#include "game/items/magnet_power_up.hpp"
#include "game/items/melee_ring.hpp"
#include "game/items/prop.hpp"
#include "game/items/weapon.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/player.hpp"
#include "game/racing/race_logic.hpp"
#include "game/track/finish_track_piece.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"
#include "support/bot_race_fixture.hpp"
#include "support/fresh_save.hpp"
#include "support/sounding.hpp"

namespace velora::test {
namespace {

using GameState = GameLogic::GameState;
using PowerUpType = PowerUp::PowerUpType;

GameState State() { return The::gameLogic ? The::gameLogic->CurrentGameState() : GameState::None; }

class ItemsRaceTest : public BotRaceFixture {
 protected:
  // Boots the game on overall level `level` with `config` (configuration keys) over the bundled
  // configuration, and lets the bot tap the race start.
  void StartRace(int level, const std::string& config = {}) {
    ASSERT_NO_FATAL_FAILURE(BotRaceFixture::StartRace(level, {config}));
    ASSERT_NE(player_->track, nullptr);
    track_ = player_->track;
  }

  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME_TIME + 0.5f); ++i) ASSERT_TRUE(Frame());
  }
  // Rides on until `done` or the race ends.
  template <class Done>
  void RideUntil(Done done, float limitSeconds = 90.0f) {
    for (int i = 0; i < static_cast<int>(limitSeconds / FRAME_TIME) && !done(); ++i) ASSERT_TRUE(Frame());
  }

  // The first box of the level's own spawners that hands over `type`, still on the track.
  PowerupItem* BoxOf(PowerUpType type) const {
    for (PowerupItem* box : track_->powerUps)
      if (box && box->type == type && box->canCollect && !box->collected && box->gameObject().activeSelf()) return box;
    return nullptr;
  }
  // The player drives through it.
  void DriveThrough(Item& item) const { player_->gameObject().SendTriggerEnter(*item.collider); }

  MeleeRing* Ring() const {
    return player_->powerUpActive && player_->powerUp ? dynamic_cast<MeleeRing*>(player_->powerUp) : nullptr;
  }
  MagnetPowerUp* Magnet() const {
    return player_->powerUpActive && player_->powerUp ? dynamic_cast<MagnetPowerUp*>(player_->powerUp) : nullptr;
  }
  // A ring of swords for the player from the level's own sword box, armed; `heard` gets the
  // sounds of the pick-up.
  MeleeRing& TakeRing(std::set<std::string>* heard = nullptr) {
    PowerupItem* box = BoxOf(PowerUpType::Weapon);
    if (!box) {
      // This level's spawners made magnets only: a sword box of the registry's, at the player.
      for (const Template& t : The::resources->templates.powerUps)
        if (t.root().GetComponent<PowerupItem>()->type == PowerUpType::Weapon)
          box = scene().Instantiate(t, player_->transform().position(), Quat(1, 0, 0, 0)).GetComponent<PowerupItem>();
    }
    EXPECT_NE(box, nullptr);
    DriveThrough(*box);
    if (heard) NoteSounding(*heard);
    EXPECT_NE(Ring(), nullptr);
    Seconds(0.4f);  // 8 swords appear 0.03 s apart
    return *Ring();
  }
  Scene& scene() const { return player_->scene(); }

  // A living, driving opponent of the field, in view of the player.
  Opponent* FieldOpponent() const {
    for (Opponent* opponent : The::raceLogic->opponents)
      if (opponent && opponent->gameObject().activeInHierarchy() && opponent->driving && !opponent->dead &&
          !opponent->cheapMode)
        return opponent;
    return nullptr;
  }

  Track* track_ = nullptr;
  FreshSave freshSave_;
};

// A generated level whose spawners keep magnet and sword boxes and whose contents hold
// breakable props.
constexpr int GENERATED_LEVEL = 9;

TEST_F(ItemsRaceTest, CoinsAreCollectedOnTheWayAndTheStreakPaysAFifthOfASecondAfterTheLast) {
  ASSERT_NO_FATAL_FAILURE(StartRace(GENERATED_LEVEL));
  float coins = player_->coins;
  double lastCoinAt = -1.0;
  int payouts = 0;
  double balance = CoinBalance();
  for (int i = 0; i < 40 * 60 && State() == GameState::Gameplay && payouts < 3; ++i) {
    ASSERT_TRUE(Frame());
    if (player_->coins != coins) {
      coins = player_->coins;
      lastCoinAt = Time::time();
    }
    if (CoinBalance() != balance) {
      balance = CoinBalance();
      ++payouts;
      ASSERT_GE(lastCoinAt, 0.0);
      // Paid 0.3 s after the last coin of the streak, within a frame.
      EXPECT_NEAR(Time::time() - lastCoinAt, 0.3, FRAME_TIME + 1e-3);
    }
  }
  EXPECT_EQ(payouts, 3) << "the bot collects coins on the level's coin lines";
  EXPECT_GT(player_->coins, 3.0f);
}

TEST_F(ItemsRaceTest, AMagnetPullsTheCoinsAheadForItsDurationThenGoes) {
  ASSERT_NO_FATAL_FAILURE(StartRace(GENERATED_LEVEL, R"({"magnetDuration": 4})"));
  // Every coin of the level, to tell the pulled ones.
  std::vector<Coin*> allCoins = scene().FindObjectsOfType<Coin>(true);
  ASSERT_FALSE(allCoins.empty());

  PowerupItem* box = BoxOf(PowerUpType::Magnet);
  ASSERT_NE(box, nullptr) << "the level's spawners make a magnet box";
  std::set<std::string> heard;
  DriveThrough(*box);
  NoteSounding(heard);
  EXPECT_TRUE(heard.count("collectMagnet")) << "the box's pick-up sound, from the scene's pool";
  EXPECT_TRUE(box->collected);
  EXPECT_EQ(The::gameLogic->powerUpsCollected, 1);
  ASSERT_NE(Magnet(), nullptr);
  EXPECT_EQ(player_->powerUp->gameObject().transform().parent(), player_->graphicsHolder);

  const float coinsBefore = player_->coins;
  heard.clear();
  for (int i = 0; i < static_cast<int>(3.9f / FRAME_TIME + 0.5f); ++i) {
    ASSERT_TRUE(Frame());
    NoteSounding(heard);
  }
  ASSERT_NE(Magnet(), nullptr) << "the magnet lasts its duration";
  EXPECT_TRUE(heard.count("collectCoinWithMagnet")) << "coins taken with the magnet out have their own sound";
  int pulled = 0;
  for (Coin* coin : allCoins) {
    if (!coin->distanceCollecting) continue;
    ++pulled;
    EXPECT_FALSE(coin->collider->enabled()) << "a pulled coin's volume is off";
  }
  EXPECT_GT(pulled, 3);
  EXPECT_GE(player_->coins - coinsBefore, static_cast<float>(pulled - 2)) << "pulled coins are collected on arrival";

  // At 4 s it plays its disappear; 0.6 s later the player holds nothing.
  Seconds(0.4f);
  EXPECT_NE(player_->powerUp, nullptr);
  Seconds(0.4f);
  EXPECT_EQ(player_->powerUp, nullptr);
  EXPECT_FALSE(player_->powerUpActive);
  // And nothing more is pulled.
  Seconds(0.3f);
  int pulledWhenGone = 0;
  for (Coin* coin : allCoins) pulledWhenGone += coin->distanceCollecting ? 1 : 0;
  Seconds(3.0f);
  int pulledLater = 0;
  for (Coin* coin : allCoins) pulledLater += coin->distanceCollecting ? 1 : 0;
  EXPECT_EQ(pulledLater, pulledWhenGone);
  for (Coin* coin : allCoins)
    if (coin->distanceCollecting && !coin->collected) {
      // Caught mid-pull when the magnet went: it hangs where it stopped.
      EXPECT_TRUE(coin->gameObject().activeSelf());
      EXPECT_FALSE(coin->collider->enabled());
    }
}

TEST_F(ItemsRaceTest, TheSwordRingBreaksPropsAndKnocksRivalsOutOneSwordPerHit) {
  ASSERT_NO_FATAL_FAILURE(StartRace(GENERATED_LEVEL));
  std::set<std::string> heard;
  MeleeRing& ring = TakeRing(&heard);
  // Heard from the scene's pool of emitters, with the shipped groups.
  EXPECT_TRUE(heard.count("collectSwords")) << "the box's pick-up sound";
  EXPECT_TRUE(heard.count("drawSwords")) << "the ring draws its swords";
  ASSERT_EQ(ring.weapons.size(), 8u);
  for (Weapon* sword : ring.weapons) EXPECT_TRUE(sword->active);

  // A rival drives into the ring: the physics tells the ring, the rival is knocked out.
  Opponent* rival = FieldOpponent();
  ASSERT_NE(rival, nullptr);
  rival->SetPositionOnTrack(player_->position + Vec3(3.0f, 0.0f, 0.0f));
  heard.clear();
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(Frame());
    NoteSounding(heard);
  }
  EXPECT_TRUE(rival->dead);
  EXPECT_TRUE(heard.count("swordSwing")) << "the sword that hits swings audibly";
  EXPECT_EQ(ring.weapons.size(), 7u);
  EXPECT_EQ(player_->comboAmount, 1);

  // A breakable prop of the level in the ring's reach breaks; that costs a sword too.
  Prop* prop = nullptr;
  const auto propInView = [&] {
    for (Prop* p : scene().FindObjectsOfType<Prop>())
      if (p->breakable && !p->broken && p->body && p->gameObject().GetComponent<Collider>()) prop = p;
    return prop != nullptr;
  };
  RideUntil(propInView, 30.0f);
  ASSERT_NE(prop, nullptr) << "the level has breakable props";
  ASSERT_EQ(Ring(), &ring);
  prop->body->Teleport(ring.transform().position() + player_->transform().right() * 3.0f, prop->transform().rotation());
  Seconds(0.1f);
  EXPECT_TRUE(prop->broken);
  EXPECT_EQ(ring.weapons.size(), 6u);

  // The last sword spent takes the ring.
  while (ring.weapons.size() > 1) ring.weapons.front()->Kill();
  ASSERT_EQ(Ring(), &ring);
  ring.weapons.front()->Kill();
  EXPECT_EQ(player_->powerUp, nullptr);
  EXPECT_FALSE(player_->powerUpActive);
}

TEST_F(ItemsRaceTest, AWeaponIsDroppedAtDeathAMagnetIsNotAndTheFinishDropsBoth) {
  ASSERT_NO_FATAL_FAILURE(StartRace(GENERATED_LEVEL));
  TakeRing();
  player_->Death(Vec3(0.0f), Pawn::DeathType::Fallout);
  EXPECT_EQ(player_->powerUp, nullptr);
  EXPECT_FALSE(player_->powerUpActive);
  RideUntil([&] { return !player_->dead; }, 10.0f);

  PowerupItem* box = BoxOf(PowerUpType::Magnet);
  ASSERT_NE(box, nullptr);
  DriveThrough(*box);
  ASSERT_NE(Magnet(), nullptr);
  player_->Death(Vec3(0.0f), Pawn::DeathType::Fallout);
  EXPECT_NE(Magnet(), nullptr) << "only the weapon goes at death";
  RideUntil([&] { return !player_->dead; }, 10.0f);

  // Across the finish line with the ring out.
  TakeRing();
  RideUntil([&] { return player_->raceFinished; });
  ASSERT_TRUE(player_->raceFinished);
  EXPECT_EQ(player_->powerUp, nullptr);
  EXPECT_FALSE(player_->powerUpActive);
}

TEST_F(ItemsRaceTest, TheRaceCapsKeysAndPowerUpsAndAFinishKeyTurnsTheFinishCoinsOff) {
  ASSERT_NO_FATAL_FAILURE(StartRace(GENERATED_LEVEL, R"({"powerUpCollectCap": 2, "keySpawnLevel": 1000})"));
  // Below keySpawnLevel the spawners make no key; the finish piece's own keys stay.
  EXPECT_TRUE(track_->keys.empty());
  ASSERT_FALSE(track_->finishKeys.empty()) << "the finish content holds keys";

  std::vector<PowerupItem*> onTrack;
  for (PowerupItem* box : track_->powerUps)
    if (box->gameObject().activeSelf()) onTrack.push_back(box);
  ASSERT_GE(onTrack.size(), 3u) << "the level keeps three boxes or more";
  DriveThrough(*onTrack[0]);
  EXPECT_TRUE(onTrack[2]->gameObject().activeSelf()) << "one below the cap";
  DriveThrough(*onTrack[1]);
  EXPECT_EQ(The::gameLogic->powerUpsCollected, 2);
  for (size_t i = 2; i < onTrack.size(); ++i) {
    const bool ownPiece = onTrack[i]->parentTrackPiece.get() == onTrack[1]->parentTrackPiece.get();
    EXPECT_EQ(onTrack[i]->gameObject().activeSelf(), ownPiece) << "box " << i;
  }

  // A key of the finish piece: counted, held, and the finish piece's coins go.
  const int held = Var::gameSaveData().keyCount;
  KeyPickup& key = *static_cast<KeyPickup*>(track_->finishKeys.front());
  ASSERT_TRUE(key.isFinishKey);
  track_->finishPiece->SetCoinsActiveStatus(true);
  DriveThrough(key);
  EXPECT_EQ(The::gameLogic->keysCollected, 1);
  EXPECT_EQ(Var::gameSaveData().keyCount, std::min(held + 1, KeyPickup::MAX_HELD_KEYS));
  EXPECT_FALSE(track_->finishPiece->coinsActive);
  for (ContentItem* item : track_->finishKeys) {
    const KeyPickup* other = static_cast<KeyPickup*>(item);
    if (other != &key) EXPECT_FALSE(other->canCollect) << "one key a race";
  }
}

// A key taken on the track flies from where the player saw it into the slot it fills, and the
// slot takes it with its sound; a fourth key, with three held, still flies (into the last slot)
// though the held count stays at three.
TEST_F(ItemsRaceTest, ATakenKeyFliesFromWhereItWasSeenIntoItsSlotAndAFourthIntoTheLast) {
  ASSERT_NO_FATAL_FAILURE(StartRace(GENERATED_LEVEL, R"({"keyCollectCapOnTrack": 5})"));
  KeysUI* keys = KeysUI::Current();
  ASSERT_NE(keys, nullptr);
  ASSERT_TRUE(keys->gameObject().activeInHierarchy()) << "the race shows the key display";
  ASSERT_NE(keys->flightLayer, nullptr);
  struct Case {
    const char* name;
    int heldBefore;
    float side;  // -1: left of the vehicle, 1: right
    size_t slot;
  };
  const Case cases[] = {{"a second key, on the left", 1, -1.0f, 1}, {"a fourth key, on the right", 3, 1.0f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Var::gameSaveData().keyCount = c.heldBefore;
    keys->ShowKeys();
    const Transform& vehicle = player_->transform();
    const Vec3 where = vehicle.position() + vehicle.forward() * 12.0f + vehicle.right() * (4.0f * c.side) +
                       vehicle.up() * 1.5f;
    KeyPickup& key =
        *scene().Instantiate(The::resources->templates.key, where, Quat(1, 0, 0, 0)).GetComponent<KeyPickup>();
    ASSERT_TRUE(Frame());
    // Where the game camera shows it as it is taken.
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vec3 seen = camera->WorldToViewportPoint(camera->CurvedWorldPoint(key.transform().position()));
    ASSERT_GT(seen.z, 0.0f);
    ASSERT_EQ(seen.x > 0.5f, c.side > 0.0f) << "the key is on its side of the picture";
    std::set<std::string> heard;
    DriveThrough(key);
    NoteSounding(heard);
    EXPECT_TRUE(heard.count("collectChestKey")) << "the pick-up sound";
    EXPECT_EQ(Var::gameSaveData().keyCount, std::min(c.heldBefore + 1, KeyPickup::MAX_HELD_KEYS));

    GameObject* flying = nullptr;
    for (int i = 0; i < 3 && !flying; ++i) {
      ASSERT_TRUE(Frame());
      flying = keys->animatedKeyObject;
    }
    ASSERT_NE(flying, nullptr) << "a key flies into the display";
    EXPECT_FALSE(key.gameObject().activeSelf()) << "the track's key is gone";
    const UiRect layer = keys->flightLayer->rect();
    const RectTransform* rect = flying->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    // From where it was seen (the camera has moved on by a frame or two since: within a third
    // of the key's size) rather than from a fixed point of the screen.
    EXPECT_NEAR(rect->anchoredPosition.x, seen.x * layer.width, 40.0f);
    EXPECT_NEAR(rect->anchoredPosition.y, seen.y * layer.height, 40.0f);

    Vec2 last = rect->anchoredPosition;
    for (int i = 0; i < 150 && keys->animatedKeyObject; ++i) {
      last = keys->animatedKeyObject->GetComponent<RectTransform>()->anchoredPosition;
      ASSERT_TRUE(Frame());
      NoteSounding(heard);
    }
    EXPECT_EQ(keys->animatedKeyObject, nullptr) << "the flight ends";
    const UiRect slot = keys->keyIndicators[c.slot]->gameObject().GetComponent<RectTransform>()->rect();
    EXPECT_NEAR(last.x, slot.x - layer.x + 0.5f * slot.width, 40.0f) << "into slot " << c.slot;
    EXPECT_NEAR(last.y, slot.y - layer.y + 0.5f * slot.height, 40.0f) << "into slot " << c.slot;
    EXPECT_TRUE(keys->keyIndicators[c.slot]->lit());
    EXPECT_TRUE(heard.count("countChestKey")) << "the slot takes the key with its sound";
  }
}

}  // namespace
}  // namespace velora::test
