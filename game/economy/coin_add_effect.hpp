#pragma once
// The floating "+N" of a collection streak rides along with the vehicle: every frame, after the
// race has moved, the in-race screen's gain label is placed over the player's position on screen.
#include "engine/scene/component.hpp"

namespace velora {

class CoinAddEffect : public ComponentOf<CoinAddEffect> {
 public:
  // Canvas units above the vehicle's point, so the label stands over the rider.
  static constexpr float RISE = 180.0f;

 protected:
  void LateUpdate() override;
};

}  // namespace velora
