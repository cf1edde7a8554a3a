#pragma once
// The debug panel and the developer menu as parts of the UI root, in the house look: both
// stand over every screen and start hidden. The developer menu's object itself stays active
// (it measures the frame rate every frame); its panel and its counter are switched.
namespace velora {

class DebugPanels {
 public:
  static constexpr const char* DEBUG_MENU_PART = "debug menu";
  static constexpr const char* SECRET_MENU_PART = "developer menu";
  static constexpr int ORDER = 900;  // after the other screens: drawn over them

  static void Register();
};

}  // namespace velora
