/*
 * Publishes the curvature once, on wake-up; later changes to the field are not sent.
 */
#include "game/world/curved_world.hpp"

#include "engine/render/material.hpp"

namespace velora {

void CurvedWorld::Awake() { Material::SetGlobalFloat(WORLD_CURVATURE, curvature); }

}  // namespace velora
