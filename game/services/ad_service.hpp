#pragma once
// Rewarded and interstitial ads by place. The service decides whether an ad is shown, reports
// every request to analytics, and hands the showing to a presenter (none set: no ads).
//
// A rewarded ad's callback gets true only when the ad was watched to the end. Interstitials
// follow a frequency rule: at most one per `levelGap` level starts, and none within
// `minSeconds` of real time of the last one. Presenters call back on the main thread while the
// service lives (the facade's service lives as long as the process).
#include <functional>
#include <memory>
#include <string>

#include "game/services/ad_presenter.hpp"

namespace velora {

class AnalyticsLog;

class AdService {
 public:
  struct InterstitialRule {
    int levelGap = 2;
    double minSeconds = 30.0;
  };
  // Real (unscaled) seconds; the default reads the engine clock, which is deterministic in
  // headless runs.
  using Clock = std::function<double()>;

  explicit AdService(const AnalyticsLog* analytics = nullptr);

  void SetPresenter(std::shared_ptr<AdPresenter> presenter) { presenter_ = std::move(presenter); }
  void SetInterstitialRule(const InterstitialRule& rule) { rule_ = rule; }
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  const InterstitialRule& interstitialRule() const { return rule_; }

  // Counts toward the interstitial level gap.
  void NoteLevelStarted() { ++levelsSinceInterstitial_; }

  bool IsRewardedAvailable(const std::string& place);
  // `onClose(earned)` is called exactly once, possibly before this returns. A request while
  // another ad is on screen is answered false at once.
  void ShowRewarded(const std::string& place, std::function<void(bool)> onClose);
  // Shows an interstitial when the rule allows it and an ad is available; returns whether one
  // was put on screen. `onClose`, when given, is called once, at once when nothing is shown.
  bool ShowInterstitial(const std::string& place, std::function<void()> onClose = {});
  bool InterstitialDue() const;

  bool showing() const { return showing_; }

 private:
  void Report(const char* event, const std::string& place, const char* outcome) const;

  const AnalyticsLog* analytics_;
  std::shared_ptr<AdPresenter> presenter_;
  InterstitialRule rule_;
  Clock clock_;
  int levelsSinceInterstitial_ = 0;
  bool interstitialShown_ = false;
  double lastInterstitialTime_ = 0.0;
  bool showing_ = false;
};

}  // namespace velora
