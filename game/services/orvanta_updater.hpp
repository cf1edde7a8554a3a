#pragma once
// Runs the publisher services' pending initialisation stages, one each frame, so that a
// start-up paced by frames advances while the loading screen watches it. Idle once the
// services are initialised.
#include "engine/scene/component.hpp"

namespace velora {

class OrvantaUpdater : public ComponentOf<OrvantaUpdater> {
 protected:
  void Update() override;
};

}  // namespace velora
