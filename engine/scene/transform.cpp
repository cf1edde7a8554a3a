#include "engine/scene/transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.hpp"

namespace velora {

namespace {

uint64_t lastStamp = 0;
uint64_t currentRound = 0;  // 0: outside a round
uint64_t lastRound = 0;

}  // namespace

void Transform::BeginPoseRound() { currentRound = ++lastRound; }

void Transform::EndPoseRound() { currentRound = 0; }

uint64_t Transform::PoseStamp() const {
  if (currentRound != 0 && lookedInRound_ == currentRound) return stamp_;
  const uint64_t parentStamp = parent_ ? parent_->PoseStamp() : 0;
  if (stamp_ == 0 || parentStamp != seenParentStamp_ || parent_ != seenParent_ || !(localPosition == seenPosition_) ||
      !(localRotation == seenRotation_) || !(localScale == seenScale_)) {
    seenPosition_ = localPosition;
    seenRotation_ = localRotation;
    seenScale_ = localScale;
    seenParent_ = parent_;
    seenParentStamp_ = parentStamp;
    stamp_ = ++lastStamp;
  }
  lookedInRound_ = currentRound;
  return stamp_;
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vec3& world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation;
  // The same product of the same two rotations as last time is the same answer: the walk up
  // still compares, but multiplies and normalises only where something changed.
  const Quat parentRotation = parent_->rotation();
  RotationCache& cache = rotationCache_;
  if (!cache.valid || !(cache.parent == parentRotation) || !(cache.local == localRotation)) {
    cache.parent = parentRotation;
    cache.local = localRotation;
    cache.world = glm::normalize(parentRotation * localRotation);
    cache.valid = true;
  }
  return cache.world;
}

void Transform::SetRotation(const Quat& world) {
  localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

Quat Transform::SetRotationAndGet(const Quat& world) {
  if (!parent_) return localRotation = world;
  const Quat parentRotation = parent_->rotation();
  localRotation = glm::normalize(glm::inverse(parentRotation) * world);
  return glm::normalize(parentRotation * localRotation);
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& worldRotation) {
  SetPosition(world);
  SetRotation(worldRotation);
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
               glm::scale(Mat4(1.0f), localScale);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& local) const {
  const Vec3 inParent = localPosition + localRotation * (localScale * local);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vec3 unrotated = glm::inverse(localRotation) * (inParent - localPosition);
  return Vec3(localScale.x != 0 ? unrotated.x / localScale.x : 0.0f, localScale.y != 0 ? unrotated.y / localScale.y : 0.0f,
              localScale.z != 0 ? unrotated.z / localScale.z : 0.0f);
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
  const Vec3 direction = worldTarget - position();
  if (glm::dot(direction, direction) > 1e-10f) SetRotation(math::LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) parent_->DetachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    localScale = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                      parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                      parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  }
  owner_->OnParentChanged();
}

Transform* Transform::Find(const char* childName) const {
  for (Transform* child : children_)
    if (child->gameObject().name == childName) return child;
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  parent_->DetachChild(this);
  parent_->children_.push_back(this);
}

void Transform::DetachChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
}

}  // namespace velora
