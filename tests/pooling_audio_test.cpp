/*
 * Drives the object pool and the sounds and effects that live on it through a real engine,
 * advanced in fixed frames. A test takes an emitter, effect holder or plain object from the pool,
 * lets time pass, and checks whether it went back through its idle flag and the list of available
 * objects. Returns come from an explicit call, an effect's lifetime or a clip's length, measured
 * in game time or real time. The clock, log and mute switches are shared by the whole process, so
 * the fixture sets them up before each test. The tests of mixer volumes and clip selection at the
 * end need no engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/template.hpp"
#include "game/util/audio.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/audio_manager.hpp"
#include "game/util/game_effect.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"

using namespace velora;

namespace {

// The real time of one engine frame. The time scale is applied on top of it, so slow motion does
// not change how many frames a real second takes.
constexpr float FRAME = 1.0f / 60.0f;

// A thousand samples make one second, so the number of samples sets the length: 0.5 s gives 500.
// The samples hold a constant level, as the tests look at timing and settings and not at the
// sound.
AudioClip MakeClip(const char* name, float seconds) {
  return AudioClip(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.25f), 1000);
}

// A scene with a pool and an audio manager in it. The mutes are cleared as well as the clock and
// log, because they are static and an earlier test may have left them set.
struct PoolStage : ::testing::Test {
  void SetUp() override {
    Time::Reset();
    Log::Clear();
    AudioManager::SetMuteSound(false);
    AudioManager::SetMuteMusic(false);
    pool = &engine.scene().CreateGameObject("ObjectPooling").AddComponent<ObjectPooling>();
    engine.scene().CreateGameObject("AudioManager").AddComponent<AudioManager>();
    // One frame passes before the test body, so both new components have been through a frame when
    // a test first uses them.
    engine.Frame(FRAME);
  }
  // Runs whole frames of real time, rounded to the nearest, so a quotient that lands just under a
  // whole number does not lose a frame. 0.45 s is 27 frames. The tests keep a margin of several
  // frames around an expected end for the same reason.
  void Seconds(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / FRAME)); i < n; ++i) engine.Frame(FRAME);
  }
  // Walks the list itself, so a member listed twice would count twice. The check on a repeated
  // return relies on that.
  int Idle(PooledObject::Kind kind) const {
    int n = 0;
    for (const PooledObject* member : pool->availableObjects) n += member->kind() == kind ? 1 : 0;
    return n;
  }

  Engine engine;
  // The scene owns the component. Once a test has destroyed its object, this pointer must not be
  // used again.
  ObjectPooling* pool = nullptr;
};

// An effect template: a GameEffect of `lifetime` over one burst.
Template EffectTemplate(const char* name, float lifetime, bool unscaled = false) {
  // The builder captures lifetime and unscaled by value, so it does not refer back to the
  // arguments of this function when it runs.
  return Template::Build(name, [=](GameObject& root) {
    GameEffect& effect = root.AddComponent<GameEffect>();
    effect.lifetime = lifetime;
    effect.useUnscaledTime = unscaled;
    ParticleSystem& ps = root.AddComponent<ParticleSystem>();
    ps.main.loop = false;
    ps.main.maxParticles = 8;
    ps.emission.rateOverTime = 0.0f;
    // With no steady rate and no loop, this burst is the whole output, and its 8 particles just
    // fill maxParticles.
    ps.emission.bursts = {{0.0f, 8}};
    // The system is entered in the effect's own list by hand. The colour and plane test goes
    // through that list in the copy and would have nothing to check if it were empty.
    effect.particleSystems.push_back(&ps);
  });
}

}  // namespace

TEST_F(PoolStage, ThePoolStartsWithThirtyEmittersAndHoldersAndGrowsWhenAllAreTaken) {
  EXPECT_EQ(pool->CountOf(PooledObject::Kind::Audio), ObjectPooling::AMOUNT_OF_PRECREATED_OBJECTS);
  EXPECT_EQ(pool->CountOf(PooledObject::Kind::Effect), ObjectPooling::AMOUNT_OF_PRECREATED_OBJECTS);
  EXPECT_EQ(pool->CountOf(PooledObject::Kind::Basic), 0) << "plain objects are made on demand";
  ASSERT_NE(pool->audioParent, nullptr);
  EXPECT_EQ(pool->audioParent->gameObject().name, "AudioObjects");

  static const Template spark = EffectTemplate("Spark", 5.0f);
  std::vector<GameEffectPooledObject*> taken;
  // One more than the 30 made in advance. No frame runs and nothing is returned in between, so the
  // last request finds no idle holder and the pool has to grow.
  for (int i = 0; i < 31; ++i) taken.push_back(pool->GetEffectObject(spark, Vec3(0, 1, 0)));
  EXPECT_EQ(pool->CountOf(PooledObject::Kind::Effect), 31) << "a 31st holder is made";
  EXPECT_EQ(Idle(PooledObject::Kind::Effect), 0);
  // A set drops repeats, so 31 entries left means 31 different holders.
  std::set<GameEffectPooledObject*> distinct(taken.begin(), taken.end());
  EXPECT_EQ(distinct.size(), 31u) << "no member is handed out twice";
  for (GameEffectPooledObject* holder : taken) pool->ReturnObject(holder);
  EXPECT_EQ(Idle(PooledObject::Kind::Effect), 31);
  // If this second return were listed again, one holder could later be handed to two users at
  // once.
  pool->ReturnObject(taken.front());
  EXPECT_EQ(Idle(PooledObject::Kind::Effect), 31) << "returning an idle member twice lists it once";
  for (GameEffectPooledObject* holder : taken) EXPECT_FALSE(holder->gameObject().activeSelf());
}

TEST_F(PoolStage, PlainObjectsAreMadeOnDemandUnderTheirHolderAndServeAgainOnceReturned) {
  BasicPooledObject* first = pool->GetBasicObject(PooledObject::PooledObjectSettings(Vec3(1, 2, 3), true));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pool->CountOf(PooledObject::Kind::Basic), 1);
  EXPECT_EQ(first->gameObject().name, "PooledObject");
  ASSERT_NE(pool->basicParent, nullptr);
  EXPECT_EQ(pool->basicParent->gameObject().name, "BasicObjects");
  EXPECT_EQ(first->transform().parent(), pool->basicParent);
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_NEAR(glm::length(first->transform().position() - Vec3(1, 2, 3)), 0.0f, 1e-5f);

  // The first object is still out, so this request has to make another one. These settings carry
  // no position, only the switched-off state.
  BasicPooledObject* second = pool->GetBasicObject(PooledObject::PooledObjectSettings(false));
  EXPECT_NE(second, first) << "one in use is not handed out again";
  EXPECT_FALSE(second->gameObject().activeSelf()) << "taken switched off, as its settings ask";
  pool->ReturnObject(first);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(pool->GetBasicObject(PooledObject::PooledObjectSettings(Vec3(0.0f), true)), first) << "an idle one serves again";
  // Still two: the third request was met by the returned object and made nothing new.
  EXPECT_EQ(pool->CountOf(PooledObject::Kind::Basic), 2);
}

// Each effect lasts 2 s on its own clock. At half speed 2 s of game time take 4 real seconds,
// while an effect on real time still ends after 2. The checks fall 0.1 s before and 0.1 s after
// that moment.
TEST_F(PoolStage, APooledEffectReturnsAfterItsLifetimeInGameTimeUnlessItCountsRealTime) {
  struct Case {
    const char* name;
    bool unscaled;
    float timeScale;
    float returnsAfter;  // real seconds
  };
  const Case cases[] = {
      {"game time", false, 1.0f, 2.0f},
      {"game time in slow motion", false, 0.5f, 4.0f},
      {"real time in slow motion", true, 0.5f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    static std::vector<Template> made;
    made.push_back(EffectTemplate(c.name, 2.0f, c.unscaled));
    // The scale is set before the effect is taken, so its whole life runs at this speed.
    Time::SetTimeScale(c.timeScale);
    GameEffectPooledObject* holder = pool->GetEffectObject(made.back(), Vec3(3, 0, 0));
    ASSERT_NE(holder->tempEffect, nullptr);
    EXPECT_TRUE(holder->gameObject().activeInHierarchy());
    EXPECT_NEAR(holder->tempEffect->transform().position().x, 3.0f, 1e-5f);
    Seconds(c.returnsAfter - 0.1f);
    EXPECT_FALSE(holder->idle) << "still in use just before its end";
    Seconds(0.2f);
    EXPECT_TRUE(holder->idle);
    EXPECT_FALSE(holder->gameObject().activeSelf());
    Time::SetTimeScale(1.0f);
  }
}

TEST_F(PoolStage, AKeptCopyServesTheNextUseOfItsTemplateFromTheStart) {
  static const Template puff = EffectTemplate("Puff", 0.5f);
  GameEffectPooledObject* first = pool->GetEffectObject(puff, Vec3(0.0f));
  GameObject* copy = first->tempEffect;
  // A tint is left on the copy on purpose, to see it undone at the next use.
  first->effect->SetParticleColor(Vec4(1, 0, 0, 1));
  Seconds(0.6f);
  ASSERT_TRUE(first->idle);
  GameEffectPooledObject* second = pool->GetEffectObject(puff, Vec3(0, 0, 9));
  // The copy is compared, not the holder: another idle holder may serve the second request, as
  // long as it is given the copy kept from the first.
  EXPECT_EQ(second->tempEffect, copy) << "the copy is reused, not made again";
  EXPECT_NEAR(copy->transform().position().z, 9.0f, 1e-5f);
  auto* ps = copy->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->main.startColor, Vec4(1.0f)) << "the last use's tint is gone";
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(copy->GetComponent<GameEffect>()->enabled()) << "only the holder times the use";
}

// A use can give every system of its effect a range of start colours and a plane to land on
// (where the ground stands then); the next use of the kept copy starts as the template was.
TEST_F(PoolStage, AUsesColourRangeAndCollisionPlaneGoWithTheUse) {
  static const Template dust = EffectTemplate("Dust", 0.5f);
  GameEffectPooledObject* first = pool->GetEffectObject(dust, Vec3(0.0f));
  GameObject* copy = first->tempEffect;
  ASSERT_NE(copy, nullptr);
  GameObject& ground = engine.scene().CreateGameObject("Ground");
  ground.transform().SetPosition(Vec3(0, -2, 0));
  // The tilt turns the ground's up away from the world's, so a plane that merely assumed an upward
  // normal would fail the check below.
  ground.transform().SetRotation(math::Euler(0, 0, 30));
  first->effect->SetParticleColor(Vec4(1, 0, 0, 1), Vec4(1, 1, 0, 1));
  // Index 1 is used while plane 0 stays unset, which shows that each plane has its own set flag
  // and that setting one does not fill those before it.
  first->effect->SetParticleCollisionPlane(1, ground.transform());
  // Indices run from 0 to MAX_PLANES - 1, so this one is just past the end and the call has to
  // leave the planes alone.
  first->effect->SetParticleCollisionPlane(ParticleSystem::CollisionModule::MAX_PLANES, ground.transform());  // none such
  ASSERT_FALSE(first->effect->particleSystems.empty());
  for (const ParticleSystem* ps : first->effect->particleSystems) {
    EXPECT_TRUE(ps->main.startColorRange);
    EXPECT_EQ(ps->main.startColor, Vec4(1, 0, 0, 1));
    EXPECT_EQ(ps->main.startColorMax, Vec4(1, 1, 0, 1));
    EXPECT_TRUE(ps->collision.enabled);
    EXPECT_FALSE(ps->collision.planes[0].set);
    ASSERT_TRUE(ps->collision.planes[1].set);
    EXPECT_NEAR(glm::length(ps->collision.planes[1].point - Vec3(0, -2, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(ps->collision.planes[1].normal - ground.transform().up()), 0.0f, 1e-5f);
  }
  // A single colour has to clear the range flag too, or the old second colour would still take
  // part.
  first->effect->SetParticleColor(Vec4(0, 1, 0, 1));
  for (const ParticleSystem* ps : first->effect->particleSystems) EXPECT_FALSE(ps->main.startColorRange) << "one colour again";

  // The range is put back so that the reuse below has something to clear. Without this line the
  // later check on startColorRange would pass even if nothing were reset.
  first->effect->SetParticleColor(Vec4(1, 0, 0, 1), Vec4(1, 1, 0, 1));
  Seconds(0.6f);
  ASSERT_TRUE(first->idle);
  GameEffectPooledObject* second = pool->GetEffectObject(dust, Vec3(0, 0, 9));
  ASSERT_EQ(second->tempEffect, copy);
  const ParticleSystem* ps = copy->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->main.startColorRange) << "the last use's colours are gone";
  EXPECT_FALSE(ps->collision.enabled) << "and so is its ground";
  EXPECT_FALSE(ps->collision.planes[1].set);
}

TEST_F(PoolStage, EffectsLiveByTheirCollectRule) {
  GameObject& object = engine.scene().CreateGameObject("Manual");
  GameEffect& effect = object.AddComponent<GameEffect>();
  // Under this rule the clock starts with PlayAllParticleSystems, so 2 s of waiting do nothing to
  // a lifetime of 0.5 s.
  effect.garbageCollectType = GameEffect::GarbageCollectType::AfterTimeFromStart;
  effect.lifetime = 0.5f;
  Seconds(2.0f);
  EXPECT_TRUE(object.activeSelf()) << "never started: lives until killed";
  effect.PlayAllParticleSystems();
  Seconds(0.6f);
  EXPECT_FALSE(object.activeSelf()) << "a manual effect is switched off at its end";

  GameObject& doomed = engine.scene().CreateGameObject("Doomed");
  GameEffect& once = doomed.AddComponent<GameEffect>();
  // No rule is set and nothing is played by hand here, so with the default rule the lifetime runs
  // by itself.
  once.lifetime = 0.2f;
  once.destroyOnEnd = true;
  Seconds(0.3f);
  EXPECT_EQ(engine.scene().Find("Doomed"), nullptr) << "destroyOnEnd destroys it";

  GameObject& timed = engine.scene().CreateGameObject("Timed");
  // DestroyAfterTime counts game time. At half speed 0.9 real seconds are 0.45 and the object
  // still stands; 0.2 more make 0.55 and it is gone.
  timed.AddComponent<DestroyAfterTime>().time = 0.5f;
  Time::SetTimeScale(0.5f);
  Seconds(0.9f);
  EXPECT_NE(engine.scene().Find("Timed"), nullptr);
  Seconds(0.2f);
  EXPECT_EQ(engine.scene().Find("Timed"), nullptr);
  Time::SetTimeScale(1.0f);
}

TEST_F(PoolStage, ADelayedReturnKeepsItsClockAndNeverReturnsALaterUse) {
  Time::SetTimeScale(0.25f);
  AudioPooledObject* emitter = pool->GetAudioObject(ObjectPooling::PooledObjectAudioSettings{});
  // The false asks for real time. On game time at quarter speed this return would take 4 s, so
  // being idle after 1.05 s tells the two clocks apart.
  pool->ReturnObject(emitter, 1.0f, false);
  Seconds(1.05f);
  EXPECT_TRUE(emitter->idle) << "real time: on time during slow motion";
  Time::SetTimeScale(1.0f);

  AudioPooledObject* again = pool->GetAudioObject(ObjectPooling::PooledObjectAudioSettings{});
  pool->ReturnObject(again, 0.5f, true);
  // The emitter goes back at once while the delayed return is still pending. That pending return
  // belongs to the finished use and must lapse with it.
  pool->ReturnObject(again);
  AudioPooledObject* later = nullptr;
  // The pool may hand out other idle emitters first. Those drawn here stay out, so the one wanted
  // has to turn up well within 64 draws.
  for (int i = 0; i < 64 && later != again; ++i) later = pool->GetAudioObject(ObjectPooling::PooledObjectAudioSettings{});
  ASSERT_EQ(later, again) << "the same emitter, taken for a second use";
  Seconds(0.6f);
  EXPECT_FALSE(later->idle) << "the first use's return does not end the second";
}

TEST_F(PoolStage, WrongSettingsForAnEffectHolderAreReported) {
  // The cast holds only if the last available member is an effect holder, which the next line
  // confirms before the test goes on.
  auto* holder = static_cast<GameEffectPooledObject*>(pool->availableObjects.back());
  ASSERT_EQ(holder->kind(), PooledObject::Kind::Effect);
  // These are the plain base settings, which lack what an effect holder needs. The holder has to
  // log an error and ignore the position instead of moving to it.
  holder->Initialize(PooledObject::PooledObjectSettings(Vec3(1, 2, 3), true));
  const std::vector<std::string> errors = Log::Errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("Incorrect type of settings in Pooled Game Effect!"), std::string::npos);
  EXPECT_EQ(holder->transform().position(), Vec3(0.0f)) << "the holder stays at the origin";
}

TEST_F(PoolStage, SoundsPlayThroughPooledEmittersThatGoBackWhenTheirClipEnds) {
  static const AudioClip beep = MakeClip("beep", 0.5f);
  AudioGroup group;
  group.clipList = {&beep};
  group.volume = 0.5f;
  group.pitch = 1.5f;
  GameSound* sound = Audio::PlayClip(&group);
  ASSERT_NE(sound, nullptr);
  EXPECT_FLOAT_EQ(sound->source.volume(), 0.5f) << "the group's volume times the call's";
  EXPECT_FLOAT_EQ(sound->source.pitch(), 1.5f);
  EXPECT_EQ(sound->source.outputAudioMixerGroup(), &AudioManager::SoundGroup());
  EXPECT_FLOAT_EQ(sound->source.spatialBlend(), 0.0f);
  EXPECT_TRUE(sound->source.isPlaying());
  // The emitter sits on the same object as the sound, which is how a test gets from a GameSound to
  // its place in the pool.
  auto* emitter = sound->gameObject().GetComponent<AudioPooledObject>();
  // The return goes by the clip's plain length of 0.5 s, not by its pitch. At pitch 1.5 the
  // samples would be used up after 0.33 s, yet the emitter is still out at 0.45 s.
  Seconds(0.45f);
  EXPECT_FALSE(emitter->idle);
  Seconds(0.1f);
  EXPECT_TRUE(emitter->idle) << "back in the pool after the clip's length";
  EXPECT_FALSE(sound->source.isPlaying());

  AudioGroup empty;
  EXPECT_EQ(Audio::PlayClip(&empty), nullptr) << "a group without clips plays nothing";
  // The cast selects the overload for groups, since PlayClip also takes a single clip.
  EXPECT_EQ(Audio::PlayClip(static_cast<const AudioGroup*>(nullptr)), nullptr);
}

// The sound loops and follows the time scale. Once attached, it takes its place from the object's
// position plus the local offset turned by the object's rotation, in place of the position it was
// started at.
TEST_F(PoolStage, APositionalTimeScaledSoundFollowsSlowMotionAndItsObject) {
  static const AudioClip hum = MakeClip("hum", 1.0f);
  AudioGroup group;
  group.clipList = {&hum};
  GameObject& pawn = engine.scene().CreateGameObject("Pawn");
  GameSound* sound = Audio::PlayClipAt(&group, Vec3(5, 0, 0), 1.0f, 1.0f, 2.0f, true, true);
  ASSERT_NE(sound, nullptr);
  EXPECT_FLOAT_EQ(sound->source.spatialBlend(), 1.0f);
  EXPECT_EQ(sound->source.position(), Vec3(5, 0, 0));
  sound->attachedToTransform = &pawn.transform();
  sound->localOffset = Vec3(0, 0, 1);
  // A quarter turn about Y takes the offset (0, 0, 1) to (1, 0, 0), so the sound belongs at x = 10
  // + 1 = 11. An offset left unturned would give x = 10.
  pawn.transform().SetPositionAndRotation(Vec3(10, 0, 0), math::Euler(0, 90, 0));
  Time::SetTimeScale(0.3f);
  Seconds(0.1f);
  EXPECT_NEAR(sound->source.pitch(), 0.3f, 1e-6f) << "its own pitch is replaced by the time scale";
  EXPECT_NEAR(sound->source.position().x, 11.0f, 1e-4f) << "the offset turns with the object";
  Time::SetTimeScale(1.0f);
  // Three times the clip's length: a sound without a loop would have gone back to the pool long
  // before.
  Seconds(3.0f);
  auto* emitter = sound->gameObject().GetComponent<AudioPooledObject>();
  EXPECT_FALSE(emitter->idle) << "a loop stays out until its user returns it";
  EXPECT_TRUE(sound->source.isPlaying());
  Audio::Stop(sound);
  // Stopping returns the emitter at once, with no frame in between.
  EXPECT_TRUE(emitter->idle);
}

TEST_F(PoolStage, WithoutAPoolNothingPlaysAndTheLogSaysWhy) {
  engine.scene().Destroy(&pool->gameObject());
  // A frame passes after the destruction, before a sound is asked for. From here on the fixture's
  // pool pointer is no longer valid.
  engine.Frame(FRAME);
  static const AudioClip beep = MakeClip("beep", 0.1f);
  EXPECT_EQ(Audio::PlayClip(&beep, nullptr, 1.0f, 1.0f, false), nullptr);
  const std::vector<std::string> errors = Log::Errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("Object Pooling script is not present in the scene!"), std::string::npos);
}

TEST(AudioManagerTest, VolumesAreDecibelsOnTheExposedParametersAndMutesSwitchThem) {
  // Starts at a value that none of the checks expect, so a read that fails to write it cannot pass
  // for a right answer.
  float db = 1.0f;
  AudioManager::SetSoundVolume(0.0f);
  ASSERT_TRUE(AudioManager::Mixer().GetFloat(AudioManager::SOUND_VOLUME_PARAMETER_NAME, &db));
  EXPECT_FLOAT_EQ(db, -80.0f);
  AudioManager::SetSoundVolume(1.0f);
  AudioManager::Mixer().GetFloat(AudioManager::SOUND_VOLUME_PARAMETER_NAME, &db);
  EXPECT_NEAR(db, 0.0f, 1e-4f);
  // The scale is linear in decibels between -80 and 0, not in loudness: half volume gives -80 * (1
  // - 0.5) = -40.
  AudioManager::SetMusicVolume(0.5f);
  AudioManager::Mixer().GetFloat(AudioManager::MUSIC_VOLUME_PARAMETER_NAME, &db);
  EXPECT_NEAR(db, -40.0f, 1e-3f);

  Audio::SetSoundEnabled(false);
  EXPECT_TRUE(AudioManager::muteSound());
  EXPECT_FALSE(Audio::SoundEnabled());
  // Muted means a volume of exactly zero. A gain of -80 dB would still be 0.0001 and fail this
  // check.
  EXPECT_FLOAT_EQ(AudioManager::SoundGroup().EffectiveVolume(), 0.0f);
  Audio::SetMusicEnabled(false);
  EXPECT_FLOAT_EQ(AudioManager::MusicGroup().EffectiveVolume(), 0.0f);
  Audio::SetSoundEnabled(true);
  // Enabling brings the group back at full volume: music is at 1 below, not at the 0.5 set
  // earlier.
  Audio::SetMusicEnabled(true);
  EXPECT_NEAR(AudioManager::SoundGroup().EffectiveVolume(), 1.0f, 1e-5f);
  EXPECT_NEAR(AudioManager::MusicGroup().EffectiveVolume(), 1.0f, 1e-5f);
}

TEST(AudioGroupTest, EachSelectionRulePicksAsItShould) {
  static const AudioClip a = MakeClip("a", 0.1f), b = MakeClip("b", 0.1f), c = MakeClip("c", 0.1f),
                         d = MakeClip("d", 0.1f), e = MakeClip("e", 0.1f);
  AudioGroup group;
  group.clipList = {&a, &b, &c, &d, &e};

  group.type = AudioGroup::Type::RandomNotLast;
  std::set<const AudioClip*> seen;
  const AudioClip* last = nullptr;
  // With five clips and an even choice, 500 draws make it practically impossible to miss one, so
  // the test does not depend on luck.
  for (int i = 0; i < 500; ++i) {
    const AudioClip* clip = group.GetClip();
    EXPECT_NE(clip, last) << "draw " << i << " repeated the last clip";
    EXPECT_EQ(group.lastRandomClip, clip);
    seen.insert(clip);
    last = clip;
  }
  EXPECT_EQ(seen.size(), 5u) << "every clip comes up";

  group.clipList = {&a, &b};
  // The list has changed, so the memory of the last clip is cleared and the first draw is free to
  // be either one.
  group.lastRandomClip = nullptr;
  const AudioClip* first = group.GetClip();
  // Draw 0 comes right after first and must differ from it, draw 1 must equal it, and so on: the
  // comparison is false for even i and true for odd i.
  for (int i = 0; i < 10; ++i) EXPECT_NE(group.GetClip() == first, i % 2 == 0) << "two clips alternate";
  // With a single clip the rule against repeats gives way, since there is nothing else to pick.
  group.clipList = {&c};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(group.GetClip(), &c) << "one clip is always that clip";

  group.clipList = {&a, &b, &c};
  group.type = AudioGroup::Type::Random;
  seen.clear();
  for (int i = 0; i < 200; ++i) seen.insert(group.GetClip());
  EXPECT_EQ(seen.size(), 3u);
  // Without an index or a speed, these types fall back to the first clip.
  for (AudioGroup::Type type : {AudioGroup::Type::One, AudioGroup::Type::Sequence, AudioGroup::Type::Velocity}) {
    group.type = type;
    EXPECT_EQ(group.GetClip(), &a) << "the first clip for type " << static_cast<int>(type);
  }
  EXPECT_EQ(group.GetClip(-4), &a);
  EXPECT_EQ(group.GetClip(9), &c) << "an index is clamped to the list";

  group.type = AudioGroup::Type::Velocity;
  group.minVelocity = 4.0f;
  group.maxVelocity = 30.0f;
  // The results fit the place in the range times the last index, rounded to the nearest. Speed 23
  // gives 19 / 26 * 2 = 1.46 and so b, 28 gives 1.85 and so c. Three equal bands would put 23 in
  // the last one already. Speeds outside 4 to 30 count as the nearer end.
  const std::pair<float, const AudioClip*> bySpeed[] = {{0.0f, &a}, {4.0f, &a}, {10.0f, &a}, {17.0f, &b},
                                                        {23.0f, &b}, {28.0f, &c}, {30.0f, &c}, {90.0f, &c}};
  for (const auto& [speed, expected] : bySpeed) EXPECT_EQ(group.GetClipForVelocity(speed), expected) << speed;
  group.type = AudioGroup::Type::One;
  EXPECT_EQ(group.GetClipForVelocity(90.0f), &a) << "only velocity groups pick by speed";

  AudioGroup none;
  none.clipList.clear();
  EXPECT_EQ(none.GetClip(), nullptr);
}
