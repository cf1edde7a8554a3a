#pragma once
// The window's ad: a full-screen overlay over everything (game and its screens), with a
// countdown and a close button. A rewarded ad closed before the countdown ends reports
// ClosedEarly and grants nothing; once it has run to the end it reports Earned when closed.
// It counts real time, so a paused or slowed game does not stretch it, and it lives across
// scene loads so that its callback always comes.
#include <string>

#include "engine/scene/component.hpp"
#include "game/services/ad_presenter.hpp"

namespace velora {

class Scene;
class UiButton;
class UiImage;
class UiText;

class AdOverlay : public ComponentOf<AdOverlay> {
 public:
  static constexpr int SORTING_ORDER = 1000;

  // Builds the overlay in `scene` and starts its countdown of `seconds`.
  static AdOverlay& Open(Scene& scene, AdPresenter::Kind kind, const std::string& place, float seconds,
                         AdPresenter::Done done);

  float remainingSeconds() const { return remaining_; }
  bool finished() const { return remaining_ <= 0.0f; }
  bool closed() const { return closed_; }
  // The close button's handler: reports the outcome once and takes the overlay away.
  void Close();

  UiButton* closeButton = nullptr;
  UiText* countdownText = nullptr;
  UiImage* progressBar = nullptr;

 protected:
  void Update() override;

 private:
  void Refresh();

  AdPresenter::Kind kind_ = AdPresenter::Kind::Rewarded;
  AdPresenter::Done done_;
  float seconds_ = 0.0f;
  float remaining_ = 0.0f;
  bool closed_ = false;
};

}  // namespace velora
