#pragma once
// Base of the collider components. A collider gives its object a shape in the physics world
// of the running ScenePhysics: part of the nearest Rigidbody on its object or above it, or
// a static shape of its own when there is none. The object's layer is the collider's layer;
// sizes follow the object's world scale. Trigger and contact reports go to the components of
// the collider's object and of its Rigidbody's object.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/physics/collider_shape.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class PhysicsBody;
class PhysicsCollider;
class Rigidbody;
class ScenePhysics;

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);  // the settings, not the link to the world
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // Toggling ends the collider's overlaps and contacts (the others get their exits).
  void SetTrigger(bool isTrigger);
  Vec3 center() const { return center_; }  // in the object's own axes, before scaling
  void SetCenter(const Vec3& center);

  Rigidbody* attachedRigidbody() const { return rigidbody_; }
  // World bounds; a point at the object when the collider is not in the world.
  void GetBounds(Vec3& min, Vec3& max) const;
  PhysicsCollider* physicsCollider() const { return handle_; }

 protected:
  // The shape at the object's world scale (signed: negative means mirrored).
  virtual ColliderShape Shape(const Vec3& worldScale) const = 0;
  // False while there is nothing to build yet (a mesh collider waiting for its mesh).
  virtual bool HasShape() const { return true; }
  // Subclasses call this after changing their shape settings.
  void ShapeChanged();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Rigidbody;
  friend class ScenePhysics;

  struct Placement {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    bool operator==(const Placement& o) const {
      return position == o.position && rotation == o.rotation && scale == o.scale;
    }
  };

  void Bind();
  void Unbind(bool deliverExits);
  void Rebind();
  // The object's pose relative to its body (world pose when static), with its world scale.
  Placement CurrentPlacement() const;
  void Apply(const Placement& placement, bool reshape);
  // Before each step, while in the world and switched on: follows the transform and the
  // object's layer.
  void SyncFromScene();
  void SyncLayer();
  // Joins or leaves the ScenePhysics list of colliders it follows every step.
  void RefreshListing();

  bool isTrigger_ = false;
  Vec3 center_{0.0f};

  ScenePhysics* physics_ = nullptr;
  PhysicsCollider* handle_ = nullptr;
  PhysicsBody* staticBody_ = nullptr;  // ours alone when there is no Rigidbody
  Rigidbody* rigidbody_ = nullptr;
  Placement placed_;
  uint64_t placedStamp_ = 0;  // the transform's pose stamp placed_ was last checked against
  bool awake_ = false;
  bool live_ = false;  // between OnEnable and OnDisable
  int slot_ = -1;      // index in the ScenePhysics list
  int liveSlot_ = -1;  // index in its list of switched-on colliders
};

}  // namespace velora
