#pragma once
// Switches its own object off; an animation event at the end of a close clip calls it, so
// the object goes when its clip says it is done.
#include "engine/scene/component.hpp"

namespace velora {

class UiAnimator;

class AnimationClose : public ComponentOf<AnimationClose> {
 public:
  void Close();
  // Calls Close when `animator` passes an event of this name ("Close").
  static constexpr const char* CLOSE_EVENT = "Close";
  void ListenTo(UiAnimator& animator);
};

}  // namespace velora
