#pragma once
// Shows an environment's sky: publishes its picture, colours and fog range to every shader and
// clips the game camera's view at the end of the fog.
#include "game/track/environment.hpp"

namespace velora {

void ApplySkybox(const Skybox& sky);

}  // namespace velora
