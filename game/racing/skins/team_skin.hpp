#pragma once
// The colours of a team: the material its riders' team-coloured parts wear, the colour that
// tints its effects, and its speed trail's colours. Authored in content/skins/teams.json.
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/material.hpp"

namespace velora {

struct TeamSkin {
  // A two-key colour gradient along the trail, head to tail, with alphas.
  struct Gradient {
    Vec4 start{1.0f};
    Vec4 end{1.0f, 1.0f, 1.0f, 0.0f};
  };

  std::string name;
  MaterialPtr material;
  Vec4 color{0.3f, 0.45f, 0.95f, 1.0f};
  Gradient trailGradient;
};

}  // namespace velora
