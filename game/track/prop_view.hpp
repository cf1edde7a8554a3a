#pragma once
// What the track's assembly asks of the props its contents carry; Prop (game/items) is the one
// implementation.
#include "engine/render/material.hpp"
#include "game/track/track_element.hpp"

namespace velora {

class PropView : public TrackElement {
 public:
  // Puts on the level environment's model for the prop's type (once every piece is placed).
  virtual void SetupSkin() = 0;
  // The environment variation's palette on the prop's model.
  virtual void SetupPalette(const MaterialPtr& mat) = 0;
};

}  // namespace velora
