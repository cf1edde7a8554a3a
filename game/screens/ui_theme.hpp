#pragma once
// The one look of every screen, read from "content/ui/theme.json": type sizes, palette,
// panel and button shapes and the safe margins, all on the 1080x1920 reference canvas.
// Screens take their numbers from here, never from literals of their own.
#include <string>

#include "engine/core/math.hpp"

namespace velora {

class ContentNode;

struct UiTheme {
  static constexpr const char* FILE = "ui/theme.json";

  struct SafeArea {
    float top = 120.0f;     // notch and status bar
    float bottom = 180.0f;  // the banner
    float side = 48.0f;
  } safeArea;
  struct Type {
    float title = 96.0f;
    float bigNumber = 160.0f;
    float heading = 72.0f;
    float button = 64.0f;
    float body = 48.0f;
    float small = 36.0f;
    float outlineWidth = 5.0f;  // text over the 3D view
    float shadowDistance = 6.0f;
  } type;
  struct Colors {
    Vec4 panel{0.118f, 0.165f, 0.290f, 0.92f};
    Vec4 panelRim{0.204f, 0.275f, 0.478f, 1.0f};
    Vec4 primary{0.247f, 0.796f, 0.353f, 1.0f};
    Vec4 primaryEdge{0.141f, 0.604f, 0.235f, 1.0f};
    Vec4 secondary{0.243f, 0.545f, 1.0f, 1.0f};
    Vec4 secondaryEdge{0.165f, 0.384f, 0.722f, 1.0f};
    Vec4 rewarded{0.608f, 0.361f, 1.0f, 1.0f};
    Vec4 rewardedEdge{0.420f, 0.212f, 0.788f, 1.0f};
    Vec4 warning{1.0f, 0.302f, 0.369f, 1.0f};
    Vec4 disabled{0.478f, 0.502f, 0.580f, 0.7f};
    Vec4 coins{1.0f, 0.784f, 0.239f, 1.0f};
    Vec4 gems{0.310f, 0.890f, 1.0f, 1.0f};
    Vec4 gemsAccent{1.0f, 0.373f, 0.824f, 1.0f};
    Vec4 keys{1.0f, 0.690f, 0.0f, 1.0f};
    Vec4 text{1.0f};
    Vec4 textOutline{0.078f, 0.110f, 0.204f, 1.0f};
    Vec4 textShadow{0.039f, 0.063f, 0.133f, 0.55f};
    Vec4 barBack{0.078f, 0.110f, 0.204f, 0.7f};
    Vec4 barFill{1.0f, 0.784f, 0.239f, 1.0f};
    Vec4 fade{0.055f, 0.078f, 0.157f, 1.0f};
  } colors;
  struct Panel {
    float cornerRadius = 48.0f;
    float rimWidth = 6.0f;
    float padding = 48.0f;
  } panel;
  struct Button {
    float cornerRadius = 40.0f;
    float edgeHeight = 8.0f;  // the darker bottom edge that makes it read as pressable
    float minHeight = 160.0f;
    float minWidth = 144.0f;
    float iconButtonSize = 144.0f;
    float pressedScale = 0.94f;
    float pressedDarken = 0.1f;
    float releaseSeconds = 0.12f;
  } button;

  // The shipped theme, read once; a bad file is logged (naming the file and the field) and
  // the defaults above are used, so a typo never leaves the game without screens.
  static const UiTheme& Get();
  // Throws ContentError naming `file` and the field.
  static UiTheme Read(const ContentNode& node);
  // "#RRGGBB" or "#RRGGBBAA"; false for anything else.
  static bool ParseHexColor(const std::string& text, Vec4& out);
};

}  // namespace velora
