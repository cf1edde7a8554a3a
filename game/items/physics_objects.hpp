#pragma once
// From physics bodies and colliders back to the scene objects they belong to. Bodies and
// colliders carry their object in their user data.
namespace velora {

class GameObject;
class PhysicsBody;
class PhysicsCollider;

struct PhysicsObjects {
  static GameObject* ObjectOf(const PhysicsCollider* collider);
  static GameObject* ObjectOf(const PhysicsBody* body);
};

}  // namespace velora
