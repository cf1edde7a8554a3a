#pragma once
// The world's part of the game scene: the sun, the game camera, the background scenery
// anchors and the world builder with its curvature and holders. Registered as a setup step of
// the game scene.
#include <string>

namespace velora {

class Scene;
struct WorldSettings;

class WorldScene {
 public:
  static void AddSetupSteps(const std::string& contentFolder);
  // The objects themselves (tests build a level from them).
  static void Build(Scene& scene, const std::string& contentFolder);
};

}  // namespace velora
