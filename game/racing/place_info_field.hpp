#pragma once
// One row of the results list of the level complete screen: place, name and coins of a pawn.
#include <string>

#include "engine/scene/component.hpp"

namespace velora {

class Pawn;

class PlaceInfoField : public ComponentOf<PlaceInfoField> {
 public:
  std::string placeText;
  std::string nameText;
  std::string coinText;
  Pawn* ownerPawn = nullptr;

  void Setup(Pawn* pawn);
};

}  // namespace velora
