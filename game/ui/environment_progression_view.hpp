#pragma once
// Draws the environment progress kept by EnvironmentProgressionHudUI on the same object: a
// row of round markers (the reached stages coloured, the bonus level's marker a star) with the
// level's title above them, shown while the data says it is shown.
#include "engine/scene/component.hpp"

namespace velora {

class EnvironmentProgressionHudUI;
class UiText;

class EnvironmentProgressionView : public ComponentOf<EnvironmentProgressionView> {
 public:
  static constexpr float MARKER_SIZE = 64.0f;

  EnvironmentProgressionHudUI* data = nullptr;
  UiText* title = nullptr;

 protected:
  void Update() override;

 private:
  void Build();
  bool built_ = false;
};

}  // namespace velora
