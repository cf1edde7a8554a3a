#pragma once
// --view top: the main camera looks straight down on the start of the level's track, high
// enough to show the first pieces, instead of the game camera's framing. A look at what the
// track builder made; the game runs on underneath as usual.
#include <string>

namespace velora {

class Engine;

class TopView {
 public:
  static constexpr const char* OPTION = "view";
  static constexpr const char* TOP = "top";
  static constexpr float HEIGHT = 200.0f;  // above the start node
  static constexpr float AHEAD = 90.0f;    // the view's centre, along the start node's forward
  static constexpr float FAR_CLIP = 2000.0f;

  // Call before the renderer is installed, so each frame's camera is placed before it is drawn.
  static void Install(Engine& engine);
};

}  // namespace velora
