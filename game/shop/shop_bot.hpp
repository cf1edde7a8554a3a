#pragma once
// The bot's visits to the shop: every few levels, from the main menu, it taps the bag button,
// buys the cheapest skin its coins or gems cover on the vehicle tab and then the rider tab,
// one after the other while the wallet lasts, and goes back to the menu. It reads what a
// person sees (the tiles' buy buttons that are up) and taps where a thumb would; a tile
// below the list's view is scrolled into it first, as a finger would.
#include "engine/core/math.hpp"

namespace velora {

class ShopBot {
 public:
  // Overall levels between two visits: the bot visits on every level divisible by it.
  static constexpr int VISIT_EVERY = 3;

  // Puts the shop's choices in front of the bot's other tap targets.
  static void Install();
  // Where to tap now (pixels): false when the shop wants nothing.
  static bool Target(Vec2& pixels);
  static void Reset();
  // Whether the bot visits the shop at all: on wherever it plays through the screens (the
  // headless runner, the window's --bot, the page). A run that keeps a level as its save has
  // it switches the economy's shopping off (EconomyBot::shops: --no-shopping, the sword ring
  // test), and that keeps the bot out of the shop too: a skin bought on the way would change
  // the race it looks at.
  static inline bool visits = true;

  struct Counts {
    int visits = 0;
    int purchases = 0;
  };
  static Counts& counts();
};

}  // namespace velora
