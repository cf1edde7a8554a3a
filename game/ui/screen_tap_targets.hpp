#pragma once
// Where a player's thumb goes on the open screen to go on with the game: the main menu's
// start area, a level complete screen's continue button. The bot taps there, by pointer, as a
// person would; a screen offers its buttons under these names, first match wins.
#include "engine/core/math.hpp"

namespace velora {

class ScreenTapTargets {
 public:
  // The rating screen's "No thanks" takes presses once a star is tapped: the first star comes
  // after it, so a bot rates one star and goes on.
  static constexpr const char* PROCEED_BUTTONS[] = {"StartArea",      "NextLevelButton", "ContinueButton", "ClaimButton",
                                                     "NoThanksButton", "RetryButton",     "Star1"};
  // The pixel centre of the first proceed button that a tap would reach on the current
  // screen; false when there is none (nothing to tap yet).
  static bool Find(Vec2& pixels);
};

}  // namespace velora
