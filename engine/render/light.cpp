/*
 * Rotates +z by the default pitch and yaw, without roll, giving the fallback light direction.
 */
#include "engine/render/light.hpp"

namespace velora {

Vec3 Light::DefaultDirection() { return math::Euler(DEFAULT_PITCH, DEFAULT_YAW, 0.0f) * Vec3(0, 0, 1); }

}  // namespace velora
