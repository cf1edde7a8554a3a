#pragma once
// What the UI asks of a graphics backend: draw one frame's list over what is already on
// screen (the 3D frame), alpha blended, no depth. At a model's batch the device hands the
// slot to `models` (when set) and takes up its own state again afterwards.
#include <functional>

#include "engine/ui/ui_draw_list.hpp"

namespace velora {

class UiRenderDevice {
 public:
  virtual ~UiRenderDevice() = default;
  using ModelPass = std::function<void(const UiModelSlot&)>;
  virtual void Draw(const UiDrawList& list, int screenWidth, int screenHeight, const ModelPass& models) = 0;
};

}  // namespace velora
