/*
 * Finds the scene object behind a physics collider or body by casting its user data, which must
 * therefore hold a GameObject pointer or null.
 */
#include "game/items/physics_objects.hpp"

#include "engine/physics/physics_body.hpp"
#include "engine/physics/physics_collider.hpp"

namespace velora {

GameObject* PhysicsObjects::ObjectOf(const PhysicsCollider* collider) {
  if (!collider) return nullptr;
  // The collider's own object wins over its body's.
  if (collider->userData()) return static_cast<GameObject*>(collider->userData());
  return ObjectOf(&collider->body());
}

GameObject* PhysicsObjects::ObjectOf(const PhysicsBody* body) {
  return body ? static_cast<GameObject*>(body->userData()) : nullptr;
}

}  // namespace velora
