#pragma once
// Until the UI root is in the game scene, this plays the scene's open fade as the level comes
// up, in the UI root's place: the game camera moves in behind it.
#include "engine/scene/component.hpp"

namespace velora {

class Animator;

class GameSceneFade : public ComponentOf<GameSceneFade> {
 public:
  Animator* fadeAnimator = nullptr;  // the full-screen fade, or none

 protected:
  void Start() override;
};

}  // namespace velora
