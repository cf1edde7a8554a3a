/*
 * Stands between ad requests and the presenter, letting one ad through at a time. Both Show
 * methods either answer at once or set showing_ and pass Present a callback that clears it,
 * reports the outcome and calls onClose. Interstitials also update the level count and time that
 * InterstitialDue tests.
 */
#include "game/services/ad_service.hpp"

#include "engine/core/time.hpp"
#include "game/services/analytics_log.hpp"

namespace velora {

using Kind = AdPresenter::Kind;
using Outcome = AdPresenter::Outcome;

AdService::AdService(const AnalyticsLog* analytics)
    : analytics_(analytics), clock_([] { return Time::unscaledTime(); }) {}

void AdService::Report(const char* event, const std::string& place, const char* outcome) const {
  if (analytics_) analytics_->Track(event, {{"place", place}, {"outcome", outcome}});
}

bool AdService::IsRewardedAvailable(const std::string& place) {
  return presenter_ && !showing_ && presenter_->IsAvailable(Kind::Rewarded, place);
}

void AdService::ShowRewarded(const std::string& place, std::function<void(bool)> onClose) {
  const auto finish = [&](Outcome outcome) {
    Report("adRewarded", place, AdPresenter::OutcomeName(outcome));
    if (onClose) onClose(outcome == Outcome::Earned);
  };
  if (!presenter_ || showing_) {
    finish(Outcome::Unavailable);
    return;
  }
  // Set before Present, which may call back before returning; set afterwards, the flag would stay
  // true and block later ads.
  showing_ = true;
  // The presenter may call back late, or (by fault) twice: only the first call counts.
  auto closed = std::make_shared<bool>(false);
  presenter_->Present(Kind::Rewarded, place, [this, place, onClose, closed](Outcome outcome) {
    if (*closed) return;
    *closed = true;
    // Cleared before onClose runs, so that callback can already request another ad.
    showing_ = false;
    Report("adRewarded", place, AdPresenter::OutcomeName(outcome));
    if (onClose) onClose(outcome == Outcome::Earned);
  });
}

bool AdService::InterstitialDue() const {
  // The first interstitial needs only the level gap. With the default rule, an ad at 100 s and two
  // level starts since, 120 s is too soon and 130 s is due.
  if (levelsSinceInterstitial_ < rule_.levelGap) return false;
  return !interstitialShown_ || clock_() - lastInterstitialTime_ >= rule_.minSeconds;
}

bool AdService::ShowInterstitial(const std::string& place, std::function<void()> onClose) {
  if (showing_ || !presenter_ || !InterstitialDue() || !presenter_->IsAvailable(Kind::Interstitial, place)) {
    Report("adInterstitial", place, "notShown");
    if (onClose) onClose();
    return false;
  }
  showing_ = true;
  const int levelsBefore = levelsSinceInterstitial_;
  const bool shownBefore = interstitialShown_;
  const double timeBefore = lastInterstitialTime_;
  // Updated before Present, because a callback arriving during that call may restore the old
  // values, and a later update would overwrite them.
  levelsSinceInterstitial_ = 0;
  interstitialShown_ = true;
  lastInterstitialTime_ = clock_();
  auto closed = std::make_shared<bool>(false);
  presenter_->Present(Kind::Interstitial, place, [=, this](Outcome outcome) {
    if (*closed) return;
    *closed = true;
    showing_ = false;
    if (outcome == Outcome::Unavailable) {  // nothing was shown after all: the rule still waits
      levelsSinceInterstitial_ = levelsBefore;
      interstitialShown_ = shownBefore;
      lastInterstitialTime_ = timeBefore;
    }
    Report("adInterstitial", place, AdPresenter::OutcomeName(outcome));
    if (onClose) onClose();
  });
  return true;
}

}  // namespace velora
