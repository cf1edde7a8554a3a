#pragma once
// The bones of a rider's model that the game reads (the head for the info point, the hands
// for the grab), the rider's animation state machine, and the renderers that wear the team
// colour. A model's builder names its bone objects after the fields ("head", "headCenter",
// "chest", "belly", "handL", "handR") and tags team-coloured renderers; Setup finds them under
// the skeleton's object. A bone the model lacks stays unset.
#include <vector>

#include "engine/scene/component.hpp"

namespace velora {

class AnimatorComponent;
class CharSkin;
class MeshRenderer;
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
  AnimatorComponent* animator = nullptr;
  std::vector<MeshRenderer*> teamColorRenderers;
  CharSkin* ownerSkin = nullptr;

  PawnSkeleton() = default;
  // Copies nothing: a copy binds its own bones in Setup.
  PawnSkeleton(const PawnSkeleton& other) : ComponentOf<PawnSkeleton>(other) {}

  // Binds the bones, the animator and the team-colour renderers of its own tree, and hands
  // the renderers to `skin`'s team-colour list.
  void Setup(CharSkin* skin);
};

}  // namespace velora
