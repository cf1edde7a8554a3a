#pragma once
// The bones of a rider's model that the game reads: the head for the info point, the hands
// for the grab. A model's builder names its bone objects after the fields ("head",
// "headCenter", "chest", "belly", "handL", "handR"); Setup finds them under the skeleton's
// object. A bone the model lacks stays unset.
#include "engine/scene/component.hpp"

namespace velora {

class CharSkin;
class Transform;

class PawnSkeleton : public ComponentOf<PawnSkeleton> {
 public:
  struct Bones {
    Transform* head = nullptr;
    Transform* headCenter = nullptr;
    Transform* chest = nullptr;
    Transform* belly = nullptr;
    Transform* handL = nullptr;
    Transform* handR = nullptr;
  };

  Bones bones;
  CharSkin* ownerSkin = nullptr;

  PawnSkeleton() = default;
  // Copies nothing: a copy binds its own bones in Setup.
  PawnSkeleton(const PawnSkeleton& other) : ComponentOf<PawnSkeleton>(other) {}

  void Setup(CharSkin* skin);
};

}  // namespace velora
