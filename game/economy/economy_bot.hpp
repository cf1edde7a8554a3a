#pragma once
// The bot's play of the economy's screens, through the same finger as its races: it takes the
// level complete payouts, presses every rewarded offer it is shown (the ad outcome setting
// decides what the ad then does), plays the chest game chest by chest, claims rewards, and in
// the main menu buys the cheapest upgrade it can pay for before it taps the start area.
// What it reads is what a person sees: which buttons are on screen and can be pressed.
#include "engine/core/math.hpp"

namespace velora {

class UiButton;

class EconomyBot {
 public:
  // Puts the economy's choices in front of the bot's other tap targets (the UI's buttons
  // that go on). Call after the UI has installed its own.
  static void Install();
  // Where to tap now (pixels): false when the economy's screens want nothing.
  static bool Target(Vec2& pixels);
  // Forgets the visits and offers of an earlier run.
  static void Reset();
  // Whether the bot buys upgrades in the main menu (a test that rides a level as it stands
  // switches it off).
  static inline bool shops = true;

  // Purchases made, offers pressed, chests opened: counted for the runner and tests.
  struct Counts {
    int upgradesBought = 0;  // with coins (a free one for an ad counts among adsPressed)
    int adsPressed = 0;
    int chestsOpened = 0;
  };
  static Counts& counts();

 private:
  static bool Centre(const UiButton& button, Vec2& pixels);
};

}  // namespace velora
