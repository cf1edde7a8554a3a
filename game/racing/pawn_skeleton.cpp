#include "game/racing/pawn_skeleton.hpp"

#include "engine/scene/transform.hpp"
#include "game/track/scene_search.hpp"

namespace velora {

void PawnSkeleton::Setup(CharSkin* skin) {
  ownerSkin = skin;
  const Transform& root = transform();
  bones.head = FindInTree(root, "head");
  bones.headCenter = FindInTree(root, "headCenter");
  bones.chest = FindInTree(root, "chest");
  bones.belly = FindInTree(root, "belly");
  bones.handL = FindInTree(root, "handL");
  bones.handR = FindInTree(root, "handR");
}

}  // namespace velora
