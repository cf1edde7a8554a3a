#pragma once
// Placement of a GameObject: local position, rotation and scale under an optional parent.
// The world values are kept: a local setter or a new parent marks this transform and those
// under it as moved, and the next world query recomputes only along what was marked.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner);
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // The local values, read-only: they change only through the setters, which keep the
  // world values current.
  const Vec3& localPosition = localPosition_;
  const Quat& localRotation = localRotation_;
  const Vec3& localScale = localScale_;
  void SetLocalPosition(const Vec3& position);
  void SetLocalRotation(const Quat& rotation);
  void SetLocalScale(const Vec3& scale);
  void SetLocalPositionAndRotation(const Vec3& position, const Quat& rotation);

  Vec3 position() const;
  void SetPosition(const Vec3& world);
  Quat rotation() const;
  void SetRotation(const Quat& world);
  // SetRotation, answering rotation() as it reads after it: one walk up the parents for both.
  Quat SetRotationAndGet(const Quat& world);
  void SetPositionAndRotation(const Vec3& world, const Quat& worldRotation);
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
  Vec3 localEulerAngles() const { return math::EulerAngles(localRotation); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vec3& localEulerDegrees) { SetLocalRotation(localRotation_ * math::Euler(localEulerDegrees)); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

  // A stamp that changes whenever the world placement may have changed since it was last
  // asked for: a local value or the parent of this transform or of an ancestor. Systems that
  // mirror placements (the physics world) compare it to skip what did not move.
  uint64_t PoseStamp() const;

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
  Transform* Find(const char* childName) const;  // direct children by name
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();

 private:
  friend class GameObject;
  friend class Scene;
  void DetachChild(Transform* child);

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  // Marks this transform and everything under it as moved. A transform already marked has
  // everything under it marked too (a world query clears the parents first), so the walk
  // stops there.
  void MarkMoved();
  void UpdateWorld() const;

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};

  // The world values as of the last query, current while moved_ is false.
  mutable Mat4 localToWorld_{1.0f};
  mutable Mat4 worldToLocal_{1.0f};  // made on first use after a move
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
  mutable bool moved_ = true;
  mutable bool inverseCurrent_ = false;
  // From one counter for all transforms, so a new parent at the address of a destroyed one
  // still reads as a change.
  uint64_t stamp_;
};

}  // namespace velora
