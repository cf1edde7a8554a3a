#pragma once
// Plays ads out by script, without a screen: each ad ends at once with the next outcome of
// the script, which repeats; rewarded and interstitial ads keep their own place in it. An
// "unavailable" step is used up by the availability check that meets it, so a script of all
// three outcomes walks every path of the game's ad flows in turn and never stalls a button
// that waits for an ad.
#include <cstddef>
#include <vector>

#include "game/services/ad_presenter.hpp"

namespace velora {

class ScriptedAdPresenter : public AdPresenter {
 public:
  // An empty script means no ad is ever available.
  explicit ScriptedAdPresenter(std::vector<Outcome> script);

  bool IsAvailable(Kind kind, const std::string& place) override;
  void Present(Kind kind, const std::string& place, Done done) override;
  // Nothing to draw without a screen; counted so runs can tell it was asked for.
  void ShowBanner() override { ++bannerRequests_; }

  // Ads that were put on screen (not the unavailable ones).
  size_t presented() const { return presented_; }
  size_t bannerRequests() const { return bannerRequests_; }

 private:
  Outcome Peek(Kind kind) const;
  void Advance(Kind kind);

  std::vector<Outcome> script_;
  size_t next_[2] = {0, 0};
  size_t presented_ = 0;
  size_t bannerRequests_ = 0;
};

}  // namespace velora
