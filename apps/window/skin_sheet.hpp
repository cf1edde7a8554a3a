#pragma once
// Picture sheets of the inventory's models, for a person to judge: every vehicle skin with a
// rider on each seat ("vehicles"), or every character in every pose its state machine has
// ("poses": a row per character, a column per pose). Built from the shipped content in place
// of the game, lit and seen from the front at three quarters, without world curvature or fog.
#include <string>

namespace velora {

class Scene;

class SkinSheet {
 public:
  static constexpr const char* OPTION = "sheet";
  static constexpr const char* VEHICLES = "vehicles";
  static constexpr const char* POSES = "poses";
  // False (and `error` set) for an unknown kind or content that does not load.
  static bool Build(Scene& scene, const std::string& kind, std::string& error);
};

}  // namespace velora
