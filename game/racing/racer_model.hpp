#pragma once
// What the racer templates carry besides their skins (content/track/registry.json "racers"):
// the info point's name, an opponent's place label, and the leader's crown. The vehicles and
// riders are inventory skins the pawns put on as they start.
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/template.hpp"

namespace velora {

class ContentNode;
class GameObject;

class RacerModel {
 public:
  // Object names the pawns bind by.
  static constexpr const char* INFO_POINT_NAME = "InfoPoint";
  static constexpr const char* PLACE_LABEL_NAME = "RacePlaceCanvas";
  static constexpr const char* PLACE_TEXT_NAME = "Place";
  static constexpr const char* NAME_TEXT_NAME = "Name";

  // Under `pawn`: the effects object of `effects` (trail, skid smoke, landing dust, water
  // spray, sparks; the player's also its speed lines and booster burst), set as its effects.
  static void BuildEffects(GameObject& pawn, const ContentNode& effects, bool player);
  // Under `graphics`: the floating label of `label` (sizes in canvas units), hidden until shown.
  static void BuildPlaceLabel(GameObject& graphics, const ContentNode& label);
};

}  // namespace velora
