#pragma once
// Ads in the window: each one is a full-screen AdOverlay with a countdown and a close button,
// and the banner is a strip along the bottom of the screen for the rest of the run. The ads
// themselves are stand-ins (there is no ad network behind the facade); their flow, countdown
// and rewards are the real ones. Needs a running scene (the engine's) to put them in.
#include "game/services/ad_presenter.hpp"

namespace velora {

class WindowAdPresenter : public AdPresenter {
 public:
  static constexpr int BANNER_SORTING_ORDER = 900;
  struct Options {
    float rewardedSeconds = 5.0f;
    float interstitialSeconds = 3.0f;
  };

  WindowAdPresenter() = default;
  explicit WindowAdPresenter(const Options& options) : options_(options) {}

  // Available whenever there is a scene to show it in.
  bool IsAvailable(Kind kind, const std::string& place) override;
  void Present(Kind kind, const std::string& place, Done done) override;
  void ShowBanner() override;

 private:
  Options options_;
  bool banner_ = false;
};

}  // namespace velora
