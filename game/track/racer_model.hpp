#pragma once
// The racers' looks as content describes them (content/track/registry.json "racers"), built
// into the racer templates until vehicle and character skins come from the inventory: a
// vehicle skin whose parts hang under its centre and flip pivots, a rider with the bones the
// game reads seated on it, the info point, an opponent's place label, and the leader's crown.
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

  // Under `graphics` (the pawn's graphics holder): the vehicle skin of `racer`'s "vehicle" with
  // the rider of its "rider" on the seat; under `pawn`, the info point.
  static void BuildVehicle(GameObject& pawn, GameObject& graphics, const ContentNode& racer,
                           const MaterialPtr& material);
  // Under `graphics`: the floating label of `label` (sizes in canvas units), hidden until shown.
  static void BuildPlaceLabel(GameObject& graphics, const ContentNode& label);
  // The crown of `crown`'s parts, standing on its origin.
  static Template BuildCrown(const ContentNode& crown, const MaterialPtr& material);
};

}  // namespace velora
