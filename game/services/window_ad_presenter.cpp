/*
 * Shows ads inside whichever scene is active at the moment of the call. An ad request becomes an
 * AdOverlay, which takes over the caller's callback; the banner is a canvas built here piece by
 * piece. Without a scene a request is answered at once with Unavailable, and a banner call does
 * nothing.
 */
#include "game/services/window_ad_presenter.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/services/ad_overlay.hpp"

namespace velora {

bool WindowAdPresenter::IsAvailable(Kind, const std::string&) { return Scene::ActivePointer() != nullptr; }

void WindowAdPresenter::Present(Kind kind, const std::string& place, Done done) {
  Scene* scene = Scene::ActivePointer();
  if (!scene) {
    if (done) done(Outcome::Unavailable);
    return;
  }
  // Any kind other than Rewarded runs for the interstitial time: 3 s against 5 s with the default
  // options.
  const float seconds = kind == Kind::Rewarded ? options_.rewardedSeconds : options_.interstitialSeconds;
  AdOverlay::Open(*scene, kind, place, seconds, std::move(done));
}

void WindowAdPresenter::ShowBanner() {
  Scene* scene = Scene::ActivePointer();
  if (banner_ || !scene) return;
  // Set only once a scene is there, so a call made too early can be repeated, while a later one
  // adds no second strip.
  banner_ = true;
  Canvas& canvas = UiFactory::CreateCanvas(*scene, "AdBanner", BANNER_SORTING_ORDER);
  // The flag is never cleared, so the canvas has to outlive scene changes or the banner would be
  // gone for good.
  scene->DontDestroyOnLoad(canvas.gameObject());
  // A banner shows, it does not take the game's touches.
  canvas.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  UiImage& strip = UiFactory::CreateImage(root, "Strip", Vec4(0.1f, 0.1f, 0.14f, 0.9f));
  RectTransform& s = *strip.gameObject().GetComponent<RectTransform>();
  // The anchors span the bottom edge, so a width delta of 0 means full width and 130 is the height
  // above that edge.
  s.anchorMin = Vec2(0.0f, 0.0f);
  s.anchorMax = Vec2(1.0f, 0.0f);
  s.pivot = Vec2(0.5f, 0.0f);
  s.sizeDelta = Vec2(0.0f, 130.0f);
  UiText& label = UiFactory::CreateText(s, "Label", "AD  <size=34>Velora banner</size>", 44.0f, TextAnchor::MiddleCenter,
                                        Vec4(1.0f, 0.85f, 0.3f, 1.0f));
  label.gameObject().GetComponent<RectTransform>()->Stretch(10.0f);
}

}  // namespace velora
