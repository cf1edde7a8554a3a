// The pawns' loops, deaths and knocks in the game's own race, with the sound groups and the
// effect templates the game ships: the skid loop fades in over a quarter second and out, the
// mid-air loop over its registry timings, nothing sounds beyond 300 from the camera, a death
// is heard from 20 to 80 (a fall's cry going down with the rider), a grab and its throw are heard, riders reappear in a burst
// of their team's colour, the winner gets confetti, and a knock on a blocking prop sounds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/scene/scene.hpp"
#include "game/items/prop.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/racing/player.hpp"
#include "game/racing/race_logic.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/team_skin.hpp"
#include "game/track/finish_track_piece.hpp"
#include "game/track/path_node.hpp"
#include "game/track/track.hpp"
#include "game/items/prop_skin.hpp"
#include "game/track/resource_manager.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/game_effect.hpp"
#include "game/util/game_effect_pooled_object.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"
#include "game/util/sound_library.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/world.hpp"
#include "support/race_fixture.hpp"
#include "support/sounding.hpp"

namespace velora::test {
namespace {

std::vector<const GameSound*> Sounding(const AudioGroup* group) { return SoundingOf(group); }

// The pool's effect holders in use with a copy of `effect`.
std::vector<const GameEffectPooledObject*> InUse(const Template& effect) {
  std::vector<const GameEffectPooledObject*> found;
  if (!ObjectPooling::instance || !effect.valid()) return found;
  for (const GameEffectPooledObject* holder :
       ObjectPooling::instance->effectParent->gameObject().GetComponentsInChildren<GameEffectPooledObject>(true))
    if (holder->gameObject().activeInHierarchy() && holder->tempEffect && holder->tempTemplate.valid() &&
        &holder->tempTemplate.root() == &effect.root())
      found.push_back(holder);
  return found;
}

class PawnSoundsTest : public RaceFixture {
 protected:
  // A race of overall level 5 (a full field), a second in.
  void StartRace() {
    ASSERT_NO_FATAL_FAILURE(StartRaceOnLevel(5));
    RunFrames(60);
    ASSERT_NE(The::resources, nullptr);
    ASSERT_NE(ObjectPooling::instance, nullptr);
  }
  // An opponent that races in view, near the camera.
  Opponent* NearOpponent() const {
    for (Opponent* o : The::raceLogic->opponents)
      if (o->gameObject().activeInHierarchy() && !o->dead && o->effects && o->effects->isActiveAndEnabled() &&
          o->effects->WithinRange(o->transform().position()) && !o->charSkins.empty())
        return o;
    return nullptr;
  }
  static Vec3 FarFromTheCamera() { return The::camera->transform().position() + Vec3(0.0f, 400.0f, 0.0f); }
};

TEST_F(PawnSoundsTest, TheSkidLoopFadesInOverAQuarterSecondOutAgainAndIsNotStartedBeyond300) {
  StartRace();
  Opponent* rival = NearOpponent();
  ASSERT_NE(rival, nullptr);
  PawnEffects& effects = *rival->effects;
  ASSERT_EQ(effects.skidLoop(), nullptr);

  rival->ToggleSkidding(true);
  const GameSound* loop = effects.skidLoop();
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(OfGroup(*loop, The::resources->sounds.skiddingLoop)) << "the shipped skid group";
  EXPECT_TRUE(loop->source.loop());
  EXPECT_FLOAT_EQ(loop->source.volume(), 0.0f);
  RunFrames(8);  // 0.133 s: t = 4 x 8 frames of 1/60
  EXPECT_NEAR(loop->source.volume(), 8.0f * 4.0f / 60.0f, 0.02f);
  RunFrames(8);
  EXPECT_FLOAT_EQ(loop->source.volume(), 1.0f);
  EXPECT_EQ(loop->attachedToTransform, &rival->transform()) << "it follows the pawn";

  rival->ToggleSkidding(false);
  RunFrames(12);  // 0.2 s: still fading
  ASSERT_EQ(effects.skidLoop(), loop);
  EXPECT_GT(loop->source.volume(), 0.0f);
  EXPECT_LT(loop->source.volume(), 0.5f);
  RunFrames(4);
  EXPECT_EQ(effects.skidLoop(), nullptr) << "silent, stopped and handed back";
  EXPECT_TRUE(Sounding(The::resources->sounds.skiddingLoop).empty());

  // Beyond 300 from the camera the loop is never started.
  rival->transform().SetPosition(FarFromTheCamera());
  rival->ToggleSkidding(true);
  EXPECT_EQ(effects.skidLoop(), nullptr);
  EXPECT_TRUE(Sounding(The::resources->sounds.skiddingLoop).empty());
}

TEST_F(PawnSoundsTest, TheLevelsEndAndAnInactiveEffectsObjectSilenceTheSkidLoop) {
  StartRace();
  Opponent* rival = NearOpponent();
  ASSERT_NE(rival, nullptr);
  rival->ToggleSkidding(true);
  RunFrames(20);
  ASSERT_NE(rival->effects->skidLoop(), nullptr);
  // The state machine's end of level fades every pawn's skid loop out.
  GameLogic::links().StopSkiddingSounds();
  RunFrames(16);
  EXPECT_EQ(rival->effects->skidLoop(), nullptr);

  rival->skidding = false;
  rival->ToggleSkidding(true);
  RunFrames(20);
  ASSERT_NE(rival->effects->skidLoop(), nullptr);
  rival->effects->SetEnabled(false);
  EXPECT_EQ(rival->effects->skidLoop(), nullptr) << "silenced at once, no fade";
  EXPECT_TRUE(Sounding(The::resources->sounds.skiddingLoop).empty());
}

TEST_F(PawnSoundsTest, TheMidAirLoopFadesInOnTakeOffAndOutOnLanding) {
  StartRace();
  Player& player = *The::player;
  ASSERT_TRUE(player.grounded);
  ASSERT_EQ(player.effects->midAirLoop(), nullptr);
  const float fadeIn = The::resources->sounds.midAirFadeIn;
  ASSERT_GT(fadeIn, 0.0f);

  player.Jump(8.0f, Pawn::PhysicsMode::Normal);
  const GameSound* loop = player.effects->midAirLoop();
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(OfGroup(*loop, The::resources->sounds.midAirLoop));
  EXPECT_FLOAT_EQ(loop->source.volume(), 0.0f);
  RunFrames(static_cast<int>(fadeIn * 60.0f) + 1);
  EXPECT_FLOAT_EQ(loop->source.volume(), 1.0f) << "full after midAirFadeIn";

  ASSERT_TRUE(RunUntil([&] { return player.grounded; }, 600));
  const float fadeOut = The::resources->sounds.midAirFadeOut;
  RunFrames(static_cast<int>(fadeOut * 60.0f) + 2);
  EXPECT_EQ(player.effects->midAirLoop(), nullptr) << "faded out after landing and handed back";
}

// The race's event sounds, each set off as the race does and heard from the scene's pool with
// the group the game ships: the landing boost, a crown won and lost, slow motion.
TEST_F(PawnSoundsTest, TheRacesEventSoundsAreHeardFromThePool) {
  StartRace();
  Player& player = *The::player;
  ASSERT_NE(The::world, nullptr);
  player.ToggleRewardObject(false);  // no crown to start with
  RunFrames(30);
  const Sounds& sounds = The::resources->sounds;
  struct Case {
    const char* name;
    std::function<void()> act;
    const AudioGroup* group;
  };
  const Case cases[] = {
      {"landing boost", [&] { player.BoostForward(0.5f); }, sounds.landingBoost},
      {"a crown won", [&] { player.ToggleRewardObject(true); }, sounds.getCrown},
      {"the crown lost", [&] { player.ToggleRewardObject(false); }, sounds.loseCrown},
      {"slow motion", [&] { The::world->SlowMotion(0.3f, 0.5f); }, sounds.slowMotion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.group, nullptr) << "the shipped content has the group";
    c.act();
    EXPECT_FALSE(Sounding(c.group).empty());
    RunFrames(60);
  }
}

// The player's grab as a touch starts it: the grab is heard as the rival is taken, the throw
// as it leaves the player's hands a carry later, and the grab ends.
TEST_F(PawnSoundsTest, AGrabIsHeardAsTheRivalIsTakenAndTheThrowAsItLeavesTheHands) {
  StartRace();
  Player& player = *The::player;
  Opponent* rival = NearOpponent();
  ASSERT_NE(rival, nullptr);
  const Sounds& sounds = The::resources->sounds;
  ASSERT_NE(sounds.grabObject, nullptr) << "the shipped content has the group";
  ASSERT_NE(sounds.throwObject, nullptr) << "the shipped content has the group";
  ASSERT_FALSE(player.grabThrowing);
  player.OnPawnCollisionStay(rival);
  ASSERT_TRUE(player.grabThrowing);
  ASSERT_TRUE(RunUntil([&] { return rival->dead; }, 30)) << "the rival is taken after the grab's short delay";
  EXPECT_EQ(Sounding(sounds.grabObject).size(), 1u);
  EXPECT_TRUE(Sounding(sounds.throwObject).empty()) << "not thrown yet: it is carried first";
  ASSERT_TRUE(RunUntil([&] { return !Sounding(sounds.throwObject).empty(); }, 90)) << "thrown after the carry";
  EXPECT_TRUE(player.grabThrowing) << "the thrower turns back before the grab ends";
  EXPECT_TRUE(RunUntil([&] { return !player.grabThrowing; }, 120)) << "and then it ends";
}

TEST_F(PawnSoundsTest, ADeathIsHeardFrom20To80AndAFallsCryGoesDownWithTheFirstRider) {
  StartRace();
  Opponent* rival = NearOpponent();
  ASSERT_NE(rival, nullptr);
  rival->Death(Vec3(0.0f), Pawn::DeathType::Explosion);
  const std::vector<const GameSound*> killed = Sounding(The::resources->sounds.vehicleKilled);
  ASSERT_EQ(killed.size(), 1u);
  EXPECT_FLOAT_EQ(killed[0]->source.minDistance(), PawnEffects::DEATH_MIN_DISTANCE);
  EXPECT_FLOAT_EQ(killed[0]->source.maxDistance(), PawnEffects::DEATH_MAX_DISTANCE);
  EXPECT_FLOAT_EQ(killed[0]->source.spatialBlend(), 1.0f);
  EXPECT_EQ(killed[0]->attachedToTransform, nullptr) << "an explosion stays where it happened";

  Opponent* faller = nullptr;
  for (Opponent* o : The::raceLogic->opponents)
    if (o != rival && o->gameObject().activeInHierarchy() && !o->dead && !o->charSkins.empty() &&
        o->effects->WithinRange(o->transform().position()))
      faller = o;
  ASSERT_NE(faller, nullptr);
  Transform& rider = faller->charSkins.front()->transform();
  faller->Death(Vec3(0.0f, -5.0f, 0.0f), Pawn::DeathType::Fallout);
  const std::vector<const GameSound*> fall = Sounding(The::resources->sounds.pawnFall);
  ASSERT_EQ(fall.size(), 1u);
  EXPECT_EQ(fall[0]->attachedToTransform, &rider);
  EXPECT_FLOAT_EQ(fall[0]->source.minDistance(), PawnEffects::DEATH_MIN_DISTANCE);
  EXPECT_FLOAT_EQ(fall[0]->source.maxDistance(), PawnEffects::DEATH_MAX_DISTANCE);
  const Vec3 fellFrom = rider.position();
  RunFrames(6);
  ASSERT_EQ(Sounding(The::resources->sounds.pawnFall).size(), 1u) << "still crying a tenth of a second on";
  EXPECT_GT(glm::length(rider.position() - fellFrom), 0.1f) << "the rider flies off";
  EXPECT_LT(glm::length(fall[0]->source.position() - rider.position()), 0.01f) << "the cry follows the falling rider";

  // A new rider while the cry may still follow the old one: the sound lets go, nothing dangles.
  const GameSound* cry = fall[0];
  ASSERT_GE(CharSkin::AllCharSkins().size(), 2u);
  faller->SetSkin(CharSkin::AllCharSkins()[1]);
  EXPECT_NE(cry->attachedToTransform, &rider);
  RunFrames(5);
}

TEST_F(PawnSoundsTest, RidersReappearInABurstOfTheirTeamsColourAndNothingSoundsForAFarDeath) {
  StartRace();
  Opponent* rival = NearOpponent();
  ASSERT_NE(rival, nullptr);
  ASSERT_NE(rival->teamSkin, nullptr);
  const Template& burst = The::resources->effects.pawnExplosion;
  ASSERT_TRUE(burst.valid()) << "the shipped effects carry pawnExplosion";
  rival->Death(Vec3(0.0f), Pawn::DeathType::BruhGrab);
  const size_t before = InUse(burst).size();
  ASSERT_TRUE(RunUntil([&] { return !rival->dead; }, 600));
  std::vector<const GameEffectPooledObject*> bursts = InUse(burst);
  ASSERT_EQ(bursts.size(), before + rival->charSkins.size());
  const GameEffectPooledObject* made = bursts.back();
  ASSERT_NE(made->effect, nullptr);
  ASSERT_FALSE(made->effect->particleSystems.empty());
  for (const ParticleSystem* system : made->effect->particleSystems)
    EXPECT_EQ(system->main.startColor, rival->teamSkin->color) << "tinted in the team's colour";

  // A pawn dying far from the camera makes no sound.
  Opponent* other = nullptr;
  for (Opponent* o : The::raceLogic->opponents)
    if (o != rival && o->gameObject().activeInHierarchy() && !o->dead) other = o;
  ASSERT_NE(other, nullptr);
  other->transform().SetPosition(FarFromTheCamera());
  const size_t killedBefore = Sounding(The::resources->sounds.vehicleKilled).size();
  other->Death(Vec3(0.0f), Pawn::DeathType::Explosion);
  EXPECT_EQ(Sounding(The::resources->sounds.vehicleKilled).size(), killedBefore);
}

TEST_F(PawnSoundsTest, APropKnockSoundsThePropsOwnImpactElseTheVehicleCollisionWithSparksAtSpeed) {
  StartRace();
  Player& player = *The::player;
  Prop* blocker = nullptr;
  for (Prop* prop : engine_->scene().FindObjectsOfType<Prop>(true))
    if (prop->pawnBlocker && !prop->grabbed && !prop->broken && prop->skin) blocker = prop;
  ASSERT_NE(blocker, nullptr) << "level 5 has blocking props";
  ASSERT_EQ(blocker->skin->impactSound, nullptr) << "the shipped skins name no impact sound of their own";
  RaycastHit hit;  // as if the player had met it just ahead
  hit.point = player.transform().position() + player.transform().rotation() * Vec3(0.0f, 1.0f, 2.0f);
  hit.normal = Vec3(0.0f, 0.0f, -1.0f);

  // Slow: no knock at all.
  player.velocity = Vec3(0.0f, 0.0f, 3.0f);
  player.timeSinceCollisionWithProp = -100.0f;
  player.OnPropCollisionStay(blocker, hit);
  EXPECT_TRUE(Sounding(The::resources->sounds.vehicleCollsion).empty());

  player.velocity = Vec3(0.0f, 0.0f, 20.0f);
  player.OnPropCollisionStay(blocker, hit);
  const std::vector<const GameSound*> knock = Sounding(The::resources->sounds.vehicleCollsion);
  ASSERT_EQ(knock.size(), 1u);
  EXPECT_LT(glm::length(knock[0]->source.position() - hit.point), 0.01f) << "at the hit point";
  ASSERT_NE(player.effects->collisionSparks, nullptr);
  EXPECT_TRUE(player.effects->collisionSparks->isPlaying()) << "sparks above 10";
  // Within 0.1 s the same contact does not knock again.
  player.OnPropCollisionStay(blocker, hit);
  EXPECT_EQ(Sounding(The::resources->sounds.vehicleCollsion).size(), 1u);

  // A skin with a sound of its own knocks with that one instead.
  const AudioGroup* own = SoundLibrary::Get().Find(PropSkin::DEFAULT_IMPACT_SOUND);
  ASSERT_NE(own, nullptr);
  blocker->skin->impactSound = own;
  RunFrames(8);
  const size_t collisionsBefore = Sounding(The::resources->sounds.vehicleCollsion).size();
  const size_t ownBefore = Sounding(own).size();
  player.OnPropCollisionStay(blocker, hit);
  EXPECT_EQ(Sounding(own).size(), ownBefore + 1);
  EXPECT_EQ(Sounding(The::resources->sounds.vehicleCollsion).size(), collisionsBefore);
  blocker->skin->impactSound = nullptr;
}

TEST_F(PawnSoundsTest, TheWinnerGetsConfettiOverTheFinishAndALoserNone) {
  StartRace();
  Player& player = *The::player;
  const Template& confetti = The::resources->effects.confettiLoop;
  ASSERT_TRUE(confetti.valid());
  ASSERT_NE(player.track, nullptr);
  ASSERT_NE(player.track->finishPiece, nullptr);
  player.racePosition = 1;
  player.CrossFinishline();
  const std::vector<const GameEffectPooledObject*> made = InUse(confetti);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(player.victoryParticles, made[0]);
  EXPECT_LT(glm::length(made[0]->tempEffect->transform().position() -
                        player.track->finishPiece->centerNode->transform().position()),
            0.01f);
}

TEST_F(PawnSoundsTest, ALoserGetsNoConfetti) {
  StartRace();
  Player& player = *The::player;
  player.racePosition = 3;
  player.CrossFinishline();
  EXPECT_TRUE(InUse(The::resources->effects.confettiLoop).empty());
  EXPECT_EQ(player.victoryParticles, nullptr);
}

}  // namespace
}  // namespace velora::test
