/*
 * Builds and runs the on-screen ad. Open creates the canvas, attaches the component and fills in
 * its widgets; Update then counts down, and Refresh redraws the text and bar from the remaining
 * time. Close hands the outcome to the callback taken in Open. That outcome depends on whether the
 * countdown has reached zero by then; running out of time reports nothing until the overlay is
 * closed.
 */
#include "game/services/ad_overlay.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace velora {
namespace {
const Vec4 BACKDROP{0.05f, 0.06f, 0.1f, 0.94f};
const Vec4 PANEL{0.16f, 0.2f, 0.34f, 1.0f};
const Vec4 ACCENT{1.0f, 0.78f, 0.2f, 1.0f};
const Vec4 BAR_BACK{1.0f, 1.0f, 1.0f, 0.15f};
const Vec4 CLOSE{0.85f, 0.25f, 0.3f, 1.0f};
}  // namespace

AdOverlay& AdOverlay::Open(Scene& scene, AdPresenter::Kind kind, const std::string& place, float seconds,
                           AdPresenter::Done done) {
  Canvas& canvas = UiFactory::CreateCanvas(scene, "AdOverlay", SORTING_ORDER);
  // Keeps the canvas through scene loads; otherwise a load during the ad would take the overlay
  // away before Close could call done_.
  scene.DontDestroyOnLoad(canvas.gameObject());
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  AdOverlay& overlay = canvas.gameObject().AddComponent<AdOverlay>();
  overlay.kind_ = kind;
  overlay.done_ = std::move(done);
  overlay.seconds_ = seconds;
  overlay.remaining_ = seconds;

  // The backdrop takes every press, so nothing of the game beneath can be touched.
  UiFactory::CreateImage(root, "Backdrop", BACKDROP);
  UiImage& panel = UiFactory::CreateImage(root, "Panel", PANEL);
  panel.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f), Vec2(900, 1100));
  RectTransform& p = *panel.gameObject().GetComponent<RectTransform>();
  const bool rewarded = kind == AdPresenter::Kind::Rewarded;
  UiText& title = UiFactory::CreateText(p, "Title", rewarded ? "Rewarded ad" : "Advertisement", 80.0f,
                                        TextAnchor::MiddleCenter, ACCENT);
  title.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 1.0f), Vec2(800, 160), Vec2(0, -60));
  UiText& body = UiFactory::CreateText(p, "Body", "Velora\n<size=44>the ride goes on after this message</size>",
                                       90.0f, TextAnchor::MiddleCenter);
  body.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f), Vec2(800, 400), Vec2(0, 60));
  UiText& where = UiFactory::CreateText(p, "Place", place, 32.0f, TextAnchor::MiddleCenter, Vec4(1, 1, 1, 0.5f));
  where.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 0.0f), Vec2(800, 60), Vec2(0, 200));

  UiImage& barBack = UiFactory::CreateImage(p, "ProgressBack", BAR_BACK);
  barBack.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 0.0f), Vec2(760, 24), Vec2(0, 150));
  overlay.progressBar = &UiFactory::CreateImage(*barBack.gameObject().GetComponent<RectTransform>(), "Progress", ACCENT);
  overlay.progressBar->type = UiImage::Type::Filled;
  overlay.countdownText = &UiFactory::CreateText(p, "Countdown", "", 54.0f, TextAnchor::MiddleCenter);
  overlay.countdownText->gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 0.0f), Vec2(800, 90), Vec2(0, 50));

  overlay.closeButton = &UiFactory::CreateButton(root, "Close", CLOSE, "X", 70.0f, [&overlay] { overlay.Close(); });
  overlay.closeButton->gameObject().GetComponent<RectTransform>()->Pin(Vec2(1.0f, 1.0f), Vec2(140, 140), Vec2(-40, -60));
  // Fills in the countdown and bar at once, so they do not wait for the first Update with their
  // starting values.
  overlay.Refresh();
  return overlay;
}

void AdOverlay::Update() {
  if (closed_ || remaining_ <= 0.0f) return;
  // Clamping to zero makes finished() true and lets the early return above end the updates. The
  // pass that reaches zero still calls Refresh, which puts up the closing text.
  remaining_ = std::max(0.0f, remaining_ - Time::unscaledDeltaTime());
  Refresh();
}

void AdOverlay::Refresh() {
  const bool rewarded = kind_ == AdPresenter::Kind::Rewarded;
  // Rounded up so the number never shows 0 while time is left: 4.2 seconds reads as 5, and 0.3 as
  // 1.
  const int whole = static_cast<int>(std::ceil(remaining_));
  if (countdownText) {
    if (finished())
      countdownText->text = rewarded ? "Reward earned" : "Thanks for watching";
    else
      countdownText->text = std::string(rewarded ? "Reward in " : "Ad ends in ") + std::to_string(whole);
  }
  // With seconds_ at 5 and 2 left, the bar is 1 - 2/5 = 0.6 full. A length of zero cannot be
  // divided by and counts as full.
  if (progressBar) progressBar->fillAmount = seconds_ > 0.0f ? 1.0f - remaining_ / seconds_ : 1.0f;
}

void AdOverlay::Close() {
  if (closed_) return;
  // Set before the callback runs, so a repeated or nested Close returns at the top and the outcome
  // is reported once.
  closed_ = true;
  gameObject().SetActive(false);
  scene().Destroy(&gameObject());
  AdPresenter::Done done = std::move(done_);
  if (done) done(finished() ? AdPresenter::Outcome::Earned : AdPresenter::Outcome::ClosedEarly);
}

}  // namespace velora
