#pragma once
// The world's scene data (content/world/world.json): the curvature of the world, the sun, the
// ambient light, the anchors of the background scenery and the slow motion at the finish.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

struct WorldSettings {
  float curvature = 0.0003f;
  Vec3 sunRotation{50.0f, -30.0f, 0.0f};
  float sunIntensity = 1.0f;
  Vec4 ambientColor{0.45f, 0.45f, 0.55f, 1.0f};
  std::vector<Vec3> backgroundAnchors;  // local to the background scenery object
  // The player crossing the finish line in first place slows the game for a moment.
  float finishSlowMotionDuration = 0.6f;   // seconds of real time before the return
  float finishSlowMotionScale = 0.3f;

  static bool LoadFile(const std::string& path, WorldSettings& out, std::string& error);
  static bool LoadJson(std::string_view text, const std::string& sourceName, WorldSettings& out, std::string& error);
  static std::string FilePath(const std::string& contentFolder);
};

}  // namespace velora
