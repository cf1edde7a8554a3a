// A pawn's speed trail and particles: the trail hidden at the start and remembering its full
// length, fading in and out along the smooth curve, a boost during a fade-out fading in again
// from where the trail stands, the delayed fade-out, and an inactive effects object that
// resets at once; skid smoke that low-graphics mode and distance from the camera leave out.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/scene/game_var_links.hpp"
#include "game/core/var.hpp"
#include "game/track/velora_initializer.hpp"
#include "game/racing/pawn_effects.hpp"

namespace velora::test {
namespace {

// Checks a pawn's speed trail and skid smoke on a small scene without a pawn: a camera, and an
// effects object with a trail child and a particle child. The fixture sets the trail's full look
// first and then hides it, because hiding is what records the full length. Tests start or stop
// fades, advance the engine in fixed frames through Run, and read alpha, length and active state
// from the trail. The clock, the log, the links and the low-graphics flag are static state that
// outlives a test, so the fixture sets or resets them.
constexpr float FRAME = 1.0f / 60.0f;
constexpr float FULL_LENGTH = 0.6f;
const Vec4 HEAD{1.0f, 0.9f, 0.5f, 0.8f};
const Vec4 TAIL{1.0f, 0.5f, 0.3f, 0.4f};

class PawnEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Log::SetEcho(false);
    Var::SetLinks(&links_);
    GameObject& camera = engine_.scene().CreateGameObject("Main Camera");
    // The camera stays at the origin, so the z values in the skid test are its distances from the
    // effects.
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    GameObject& object = engine_.scene().CreateGameObject("Effects");
    GameObject& trailObject = engine_.scene().CreateGameObject(PawnEffects::TRAIL_NAME, &object.transform());
    trail_ = &trailObject.AddComponent<TrailRenderer>();
    trail_->time = FULL_LENGTH;
    trail_->startColor = HEAD;
    trail_->endColor = TAIL;
    GameObject& skid = engine_.scene().CreateGameObject(PawnEffects::SKID_NAME, &object.transform());
    skid_ = &skid.AddComponent<ParticleSystem>();
    // Keeps the particles still until ToggleSkidEffect starts them, so isPlaying reflects that
    // call.
    skid_->main.playOnAwake = false;
    // Added after both children, which it refers to by the names given above, so they exist by the
    // time it needs them.
    effects_ = &object.AddComponent<PawnEffects>();
    effects_->HideTrailAtStart();
  }
  void TearDown() override {
    VeloraInitializer::badDevice = false;
    // The links are a member of the fixture, so the static pointer to them must be cleared before
    // the fixture is destroyed.
    Var::SetLinks(nullptr);
  }
  void Run(float seconds) {
    // Rounds to the nearest frame, since a plain cast could turn a quotient just under 15 into 14.
    // For example, 0.25 s gives 15 frames.
    const int frames = static_cast<int>(std::lround(seconds / FRAME));
    for (int i = 0; i < frames; ++i) engine_.Frame(FRAME);
  }
  float HeadAlpha() const { return trail_->startColor.w; }

  GameVarLinks links_;  // the camera's position from the scene, as the game answers it
  // Members are destroyed in reverse order, so the engine goes before the links. The raw pointers
  // below refer to components in its scene and do not own them.
  Engine engine_;
  TrailRenderer* trail_ = nullptr;
  ParticleSystem* skid_ = nullptr;
  PawnEffects* effects_ = nullptr;
};

TEST_F(PawnEffectsTest, TheTrailStartsHiddenAndFadesInAlongTheSmoothCurveToItsFullLook) {
  EXPECT_FALSE(trail_->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(effects_->defaultGradientLength, FULL_LENGTH);
  EXPECT_FLOAT_EQ(trail_->time, PawnEffects::HIDDEN_TRAIL_LENGTH);
  effects_->TrailFadeIn(0.5f);
  EXPECT_TRUE(trail_->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(HeadAlpha(), 0.0f) << "every alpha starts at 0";
  Run(0.25f);  // half-way: the smooth curve is at half too
  // Half of the head's 0.8 is 0.4, and half of the tail's 0.4 is 0.2. The two ends keep their own
  // full alphas during the fade.
  EXPECT_NEAR(HeadAlpha(), 0.5f * HEAD.w, 0.03f);
  EXPECT_NEAR(trail_->endColor.w, 0.5f * TAIL.w, 0.03f);
  EXPECT_NEAR(trail_->time, 0.5f * (PawnEffects::HIDDEN_TRAIL_LENGTH + FULL_LENGTH), 0.02f);
  Run(0.1f);  // the curve eases: past half-way it runs ahead of a straight line
  // After 0.35 of 0.5 s a straight line would stand at 0.7 of the full alpha, so a larger value
  // can only come from the easing.
  EXPECT_GT(HeadAlpha(), 0.7f * HEAD.w);
  Run(0.2f);
  // Exact equality: once the time is up, the stored colours are set as they were, with no rounding
  // left over from the fade.
  EXPECT_EQ(trail_->startColor, HEAD);
  EXPECT_EQ(trail_->endColor, TAIL);
  EXPECT_FLOAT_EQ(trail_->time, FULL_LENGTH);
  EXPECT_FALSE(effects_->trailFadeInCoroutine.IsRunning());
}

TEST_F(PawnEffectsTest, ABoostDuringAFadeOutFadesInAgainFromTheTrailsLengthNow) {
  // The fade of 0.01 s is shorter than one frame, so the three frames that follow bring the trail
  // to its full look.
  effects_->TrailFadeIn(0.01f);
  Run(0.05f);
  effects_->TrailFadeOut(0.5f);
  Run(0.25f);
  const float halfway = trail_->time;
  EXPECT_NEAR(halfway, 0.5f * (FULL_LENGTH + PawnEffects::HIDDEN_TRAIL_LENGTH), 0.02f);
  EXPECT_TRUE(effects_->trailFadeOutCoroutine.IsRunning());
  // The running fade-out has to stop here, or two coroutines would write the same length and alpha
  // in every frame.
  effects_->TrailFadeIn(0.5f);
  EXPECT_FALSE(effects_->trailFadeOutCoroutine.IsRunning()) << "the boost stops the fade-out";
  Run(FRAME);
  EXPECT_NEAR(trail_->time, halfway, 0.01f) << "from its current length, not from the hidden one";
  Run(0.6f);
  EXPECT_FLOAT_EQ(trail_->time, FULL_LENGTH);
  EXPECT_TRUE(trail_->gameObject().activeSelf());

  // A full fade-out ends transparent, short and hidden.
  effects_->TrailFadeOut(0.3f);
  Run(0.4f);
  EXPECT_FLOAT_EQ(HeadAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(trail_->time, PawnEffects::HIDDEN_TRAIL_LENGTH);
  EXPECT_FALSE(trail_->gameObject().activeSelf());
}

TEST_F(PawnEffectsTest, TheDelayedFadeOutWaitsAndCanBeCalledOff) {
  effects_->TrailFadeIn(0.01f);
  Run(0.05f);
  // The delay comes first, then the fade: 0.5 + 0.2 = 0.7 s. After 0.4 s nothing has changed yet,
  // and after 0.8 s the trail is gone.
  effects_->TrailFadeOutDelayed(0.5f, 0.2f);
  Run(0.4f);
  EXPECT_FLOAT_EQ(HeadAlpha(), HEAD.w) << "still waiting";
  Run(0.4f);
  EXPECT_FALSE(trail_->gameObject().activeSelf()) << "waited, then faded out";

  effects_->TrailFadeIn(0.01f);
  Run(0.05f);
  effects_->TrailFadeOutDelayed(0.3f, 0.2f);
  // Called during the wait, before any fading. One second is twice the 0.3 + 0.2 s the fade-out
  // would have needed.
  effects_->StopTrailFadeOutCoroutine();
  Run(1.0f);
  EXPECT_TRUE(trail_->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(HeadAlpha(), HEAD.w);
}

TEST_F(PawnEffectsTest, AnInactiveEffectsObjectResetsTheTrailAtOnce) {
  // No frame runs after this, so the full length and colours must be set inside the TrailFadeIn
  // call itself, without a coroutine.
  effects_->SetEnabled(false);
  effects_->TrailFadeIn(0.5f);
  EXPECT_FLOAT_EQ(trail_->time, FULL_LENGTH);
  EXPECT_EQ(trail_->startColor, HEAD);
  EXPECT_FALSE(effects_->trailFadeInCoroutine.IsRunning());
}

TEST_F(PawnEffectsTest, SkidSmokeIsLeftOutInLowGraphicsModeAndFarFromTheCamera) {
  struct Case {
    const char* what;
    bool lowGraphics;
    Vec3 at;
    bool plays;
  };
  // The second and third cases each change one thing from the first: the flag at the same
  // distance, or the distance with the flag off.
  for (const Case& c : {Case{"near the camera", false, Vec3(0, 0, 50), true},
                        Case{"low graphics", true, Vec3(0, 0, 50), false},
                        Case{"beyond 300", false, Vec3(0, 0, 310), false}}) {
    SCOPED_TRACE(c.what);
    VeloraInitializer::badDevice = c.lowGraphics;
    effects_->transform().SetLocalPosition(c.at);
    effects_->ToggleSkidEffect(true);
    EXPECT_EQ(skid_->isPlaying(), c.plays);
    // Switching off has to work in all cases, and it leaves the particles stopped for the next
    // one.
    effects_->ToggleSkidEffect(false);
    EXPECT_FALSE(skid_->isPlaying());
  }
}

}  // namespace
}  // namespace velora::test
