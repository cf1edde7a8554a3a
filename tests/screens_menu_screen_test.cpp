// The screen framework's protocol: the registry, static and instance open/close, the back
// chain, the closing wait in real time, animation sequences, and opening without allocating.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/screens/screen_widgets.hpp"
#include "support/ui_harness.hpp"

namespace velora {
namespace {

using test::UiHarness;

// Counts what screens ask of the UI root; its host runs the sequences that outlive a screen.
struct RecordingLinks : GameUILinks {
  int clips = 0;
  // Set by the fixture before a test runs. A Back that waits for the close runs on this component,
  // since the closing screen's own object is switched off meanwhile.
  Component* host = nullptr;
  void PlayClip(const std::shared_ptr<AudioClip>&) override { ++clips; }
  Component* SequenceHost() override { return host; }
};

class HostComponent : public ComponentOf<HostComponent> {};

struct ScreensFixture : ::testing::Test {
  UiHarness h;
  RecordingLinks links;
  MenuScreen* a = nullptr;
  MenuScreen* b = nullptr;
  MenuScreen* c = nullptr;

  void SetUp() override {
    GameUILinks::SetCurrent(&links);
    // The host sits on an object of its own outside the canvas, so switching a screen off does not
    // end a sequence that runs on it.
    links.host = &h.scene().CreateGameObject("Host").AddComponent<HostComponent>();
    Canvas& canvas = UiFactory::CreateCanvas(h.scene(), "UI");
    RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
    a = &ScreenWidgets::CreateScreen<MenuScreen>(root, "A");
    b = &ScreenWidgets::CreateScreen<MenuScreen>(root, "B");
    c = &ScreenWidgets::CreateScreen<MenuScreen>(root, "C");
    // Gives each screen a sound to hand to PlayClip, so the clips count shows how many times an
    // open really took place.
    for (MenuScreen* s : {a, b, c}) s->openSound = std::make_shared<AudioClip>("open", std::vector<float>(8, 0.0f), 44100);
    // Has to come after the three screens are created: the first test expects the registry to hold
    // all of them and to have switched them off.
    MenuScreen::SetupMenuScreens(canvas.transform());
  }
  // links is a member of the fixture, so the static pointer to it is cleared before the fixture is
  // destroyed.
  void TearDown() override { GameUILinks::SetCurrent(nullptr); }

  static bool Active(const MenuScreen* s) { return s->gameObject().activeSelf(); }
  // The cast drops the fraction and the 2 makes up for it with a frame to spare. A duration of
  // 0.25 s with frames of 0.02 s gives 12.5, cut to 12, plus 2 is 14 frames or 0.28 s.
  int CloseFrames(const MenuScreen* s) const { return static_cast<int>(s->closeDuration / UiHarness::FRAME_TIME) + 2; }
};

TEST_F(ScreensFixture, TheRegistryFindsScreensByNameAndTypeAndSwitchesOffThoseNotOpeningThemselves) {
  EXPECT_EQ(MenuScreen::screens().size(), 3u);
  EXPECT_EQ(MenuScreen::GetByName("B"), b);
  EXPECT_EQ(MenuScreen::GetByName("Missing"), nullptr);
  EXPECT_FALSE(MenuScreen::IsOpen("Missing"));
  // All three screens have the same type, so the lookup by type answers with the first one
  // created.
  EXPECT_EQ(&MenuScreen::GetMenuScreen<MenuScreen>(), a);
  for (MenuScreen* s : {a, b, c}) EXPECT_FALSE(Active(s));

  // Drops anything logged during setup, so the count below belongs to this one lookup.
  Log::Clear();
  EXPECT_EQ(MenuScreen::Open("Missing", true), nullptr);
  EXPECT_EQ(Log::ErrorCount("Can't find menu screen Missing"), 1);
  EXPECT_EQ(MenuScreen::currentMenu, nullptr);
}

TEST_F(ScreensFixture, OpeningAnOpenScreenChangesNothingAndTheCurrentScreenIsNotReopened) {
  ASSERT_EQ(MenuScreen::Open(a, true), a);
  EXPECT_TRUE(a->open);
  EXPECT_EQ(links.clips, 1);
  // Thirty frames let the open trigger be used up and the fade move on; a repeated open would then
  // show as a set trigger or a changed alpha.
  h.Run(30);
  const float alpha = a->canvasGroup->alpha;
  a->Open(true, true);
  EXPECT_EQ(links.clips, 1) << "no second open sound";
  EXPECT_EQ(a->previousMenu, nullptr) << "no link to itself";
  EXPECT_FALSE(a->animator->animator().GetTrigger(MenuScreen::OPEN_TRIGGER)) << "no second open animation";
  EXPECT_EQ(a->canvasGroup->alpha, alpha);
  // For the screen that is already current the static Open answers null, unlike the first call,
  // which returned the screen it opened.
  EXPECT_EQ(MenuScreen::Open(a, true), nullptr);
  EXPECT_EQ(MenuScreen::currentMenu, a);
}

TEST_F(ScreensFixture, StaticOpenClosesTheOthersAndRemembersTheCurrentScreenForBack) {
  MenuScreen::Open(a, true);
  c->autoOrder = false;  // opened beside it, not through the chain
  c->Open(false, false);
  // Opening b has to close both a, the current screen, and c, which was opened directly; only a
  // becomes the screen to go back to.
  MenuScreen::Open(b, true);
  EXPECT_TRUE(b->open);
  EXPECT_FALSE(a->open);
  EXPECT_FALSE(c->open);
  EXPECT_EQ(b->previousMenu, a);
  EXPECT_EQ(MenuScreen::currentMenu, b);
  // The null test comes first in the same expression, so a missing group fails the check without
  // being dereferenced.
  EXPECT_FALSE(b->canvasGroup == nullptr || !b->canvasGroup->interactable);
  EXPECT_FALSE(a->canvasGroup->interactable) << "closing screens take no presses";

  // Back without waiting: b closes, a opens, and the chain is not extended.
  b->Back(false);
  EXPECT_TRUE(a->open);
  EXPECT_FALSE(b->open);
  // If going back linked a to b, the next Back would return to b instead of ending the chain.
  EXPECT_EQ(a->previousMenu, nullptr);
  EXPECT_EQ(MenuScreen::currentMenu, a);
  // A screen without a previous one only closes.
  a->Back(false);
  EXPECT_FALSE(a->open);
  for (MenuScreen* s : {a, b, c}) EXPECT_FALSE(s->open);
}

TEST_F(ScreensFixture, AClosingScreenGoesAfterItsCloseDurationOfRealTimeUnlessReopened) {
  struct Case {
    const char* name;
    float timeScale;
    bool reopen;
  };
  const Case cases[] = {{"normal time", 1.0f, false}, {"paused", 0.0f, false}, {"reopened while closing", 1.0f, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The cases share one fixture, so each begins by closing the screens the case before may have
    // left open.
    MenuScreen::CloseAll(true, false);
    h.Run(1);
    MenuScreen::Open(a, true);
    h.Run(20);
    // At scale 0 scaled time stands still, yet the screen must be gone after the same number of
    // frames: the wait counts real time.
    Time::SetTimeScale(k.timeScale);
    a->Close(true);
    EXPECT_TRUE(Active(a)) << "still animating its close";
    EXPECT_FALSE(a->open);
    // Three frames in, the close is still under way, so reopening has to call off the pending
    // switch-off; otherwise a would vanish later while marked open.
    h.Run(3);
    if (k.reopen) a->Open(true, false);
    h.Run(CloseFrames(a));
    EXPECT_EQ(Active(a), k.reopen);
    EXPECT_EQ(a->open, k.reopen);
    // The time scale is static state and would carry over into the next case or test.
    Time::SetTimeScale(1.0f);
  }
}

TEST_F(ScreensFixture, ScreensWithAnimationSequencesAreLeftToTheirStepsAndOnesWithoutAnimatorGoAtOnce) {
  b->useAnimationSequence = true;
  int ended = 0;
  // A single step with a callback: ended becomes 1 only if the close sequence reaches the step
  // once and does not repeat it.
  b->closeSequence.sequenceDatas.push_back(AnimationSequenceData{nullptr, "", {[&] { ++ended; }}, 0.1f});
  b->Open(true, false);
  b->Close(true);
  h.Run(CloseFrames(b) + 10);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(Active(b)) << "the sequence's steps switch it off, not the framework";

  c->useAnimationSequence = true;
  c->animator = nullptr;
  c->gameObject().GetComponent<UiAnimator>()->SetEnabled(false);
  c->Open(true, false);
  // Cleared a second time so that Close meets a null animator whatever Open did with the field.
  c->animator = nullptr;
  c->Close(true);
  // No frame runs in between: with nothing to animate, the screen is switched off within the Close
  // call itself.
  EXPECT_FALSE(Active(c));
}

TEST_F(ScreensFixture, BackWaitingForTheCloseOpensThePreviousScreenFromTheHostOnceTheCloseIsOver) {
  MenuScreen::Open(a, true);
  MenuScreen::Open(b, true);
  // Lets a finish its own close first, so what follows shows only b closing and a coming back.
  h.Run(CloseFrames(a));
  b->Back(true);
  EXPECT_FALSE(a->open) << "not before b's close";
  h.Run(CloseFrames(b));
  EXPECT_TRUE(a->open);
  EXPECT_FALSE(Active(b));
}

TEST_F(ScreensFixture, AScreenOpenedWithoutAnimationShowsAtOnceAndOneOpenedWithItFadesIn) {
  a->Open(false, false);
  h.Run(1);
  EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 1.0f);
  b->Open(true, false);
  h.Run(1);
  EXPECT_LT(b->canvasGroup->alpha, 1.0f);
  h.Run(30);
  EXPECT_FLOAT_EQ(b->canvasGroup->alpha, 1.0f);
  // The open animation must also bring the scale back to exactly 1, not leave it at a value from
  // along the way.
  EXPECT_FLOAT_EQ(b->gameObject().GetComponent<RectTransform>()->scale, 1.0f);
}

}  // namespace
}  // namespace velora
