/*
 * Shifts every non-null transform by the offset turned into its own rotation; repeated calls add
 * up.
 */
#include "game/ui/move_object_tool.hpp"

#include "engine/scene/transform.hpp"

namespace velora {

void MoveObjectTool::MoveObject() {
  for (Transform* moved : transforms)
    if (moved) moved->SetPosition(moved->position() + moved->rotation() * moveAmount);
}

}  // namespace velora
