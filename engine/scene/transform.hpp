#pragma once
// Placement of a GameObject: local position, rotation and scale under an optional parent.
// World values are derived from the parent chain on demand; the world rotation is kept and
// used again while neither the local rotation nor the parent's world rotation changed.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition{0.0f};
  Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale{1.0f};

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
  void SetLocalEulerAngles(const Vec3& degrees) { localRotation = math::Euler(degrees); }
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
  void Rotate(const Vec3& localEulerDegrees) { localRotation = localRotation * math::Euler(localEulerDegrees); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

  // A stamp that changes whenever the world placement may have changed since it was last
  // asked for: a local value or the parent of this transform or of an ancestor. Systems that
  // mirror placements (the physics world) compare it to skip what did not move. Inside a
  // pose round each transform is looked at once, so siblings share the walk up their
  // parents; nothing may change a transform between BeginPoseRound and EndPoseRound.
  uint64_t PoseStamp() const;
  static void BeginPoseRound();
  static void EndPoseRound();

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

  // What PoseStamp last saw; stamps come from one counter, so a new parent at the address
  // of a destroyed one still reads as a change.
  mutable Vec3 seenPosition_{0.0f};
  mutable Quat seenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 seenScale_{1.0f};
  mutable const Transform* seenParent_ = nullptr;
  mutable uint64_t seenParentStamp_ = 0;
  mutable uint64_t stamp_ = 0;  // 0: never looked at
  mutable uint64_t lookedInRound_ = 0;

  // rotation() as last computed and what it was computed from.
  struct RotationCache {
    Quat parent{1.0f, 0.0f, 0.0f, 0.0f};
    Quat local{1.0f, 0.0f, 0.0f, 0.0f};
    Quat world{1.0f, 0.0f, 0.0f, 0.0f};
    bool valid = false;
  };
  mutable RotationCache rotationCache_;
};

}  // namespace velora
