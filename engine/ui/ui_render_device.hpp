#pragma once
// What the UI asks of a graphics backend: draw one frame's list over what is already on
// screen (the 3D frame), alpha blended, no depth.
#include "engine/ui/ui_draw_list.hpp"

namespace velora {

class UiRenderDevice {
 public:
  virtual ~UiRenderDevice() = default;
  virtual void Draw(const UiDrawList& list, int screenWidth, int screenHeight) = 0;
};

}  // namespace velora
