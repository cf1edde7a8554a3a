#pragma once
// Shows an ad to the player. The ad service decides whether an ad is shown at all; a
// presenter only puts it on screen (the window overlay) or plays it out by script (headless
// runs, tests, the bot).
#include <functional>
#include <string>

namespace velora {

class AdPresenter {
 public:
  enum class Kind { Rewarded, Interstitial };
  enum class Outcome {
    Earned,       // watched to the end
    ClosedEarly,  // closed before the end: a rewarded ad grants nothing
    Unavailable,  // no ad could be shown
  };
  using Done = std::function<void(Outcome)>;

  virtual ~AdPresenter() = default;
  virtual bool IsAvailable(Kind kind, const std::string& place) = 0;
  // Shows the ad and calls `done` when it closes, possibly before returning.
  virtual void Present(Kind kind, const std::string& place, Done done) = 0;
  // Puts the banner up for the rest of the run.
  virtual void ShowBanner() = 0;

  static const char* OutcomeName(Outcome outcome);
  // "earned", "closedEarly", "unavailable"; false for anything else.
  static bool ParseOutcome(const std::string& name, Outcome& outcome);
};

}  // namespace velora
