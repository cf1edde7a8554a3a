/*
 * Stores placements as local values and derives the world matrix, rotation and scale from them on
 * demand. The local setters mark a subtree as moved, and a world query climbs through the marked
 * ancestors and recomputes from the top down. World setters convert into the parent's space and
 * then go through the local setters. The inverse matrix is cached separately, because only some
 * callers need it.
 */
#include "engine/scene/transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.hpp"

namespace velora {

namespace {

uint64_t lastStamp = 0;

// The placements are affine: three axes and an origin. Composing them column by column costs
// a third of a general 4x4 product, and the world values are recomputed along every chain
// that moved.
Vec3 Apply3(const Mat4& m, const Vec3& v) { return Vec3(m[0]) * v.x + Vec3(m[1]) * v.y + Vec3(m[2]) * v.z; }

Mat4 Affine(const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& origin) {
  return Mat4(Vec4(x, 0.0f), Vec4(y, 0.0f), Vec4(z, 0.0f), Vec4(origin, 1.0f));
}

// parent * child, both affine.
Mat4 Compose(const Mat4& parent, const Mat4& child) {
  return Affine(Apply3(parent, Vec3(child[0])), Apply3(parent, Vec3(child[1])), Apply3(parent, Vec3(child[2])),
                Apply3(parent, Vec3(child[3])) + Vec3(parent[3]));
}

Mat4 LocalMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  const glm::mat3 r = glm::mat3_cast(rotation);
  return Affine(r[0] * scale.x, r[1] * scale.y, r[2] * scale.z, position);
}

// The inverse of LocalMatrix; a zero scale maps to zero, as a flattened object has no inside.
Mat4 LocalInverse(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  // A scale of 2 gives 0.5; zero is caught here so that no infinity enters the matrix.
  const Vec3 inverseScale(scale.x != 0 ? 1.0f / scale.x : 0.0f, scale.y != 0 ? 1.0f / scale.y : 0.0f,
                          scale.z != 0 ? 1.0f / scale.z : 0.0f);
  const glm::mat3 r = glm::mat3_cast(rotation);
  // (scale^-1 * rotation^T): column j holds row j of the rotation, scaled.
  const Vec3 x = inverseScale * Vec3(r[0][0], r[1][0], r[2][0]);
  const Vec3 y = inverseScale * Vec3(r[0][1], r[1][1], r[2][1]);
  const Vec3 z = inverseScale * Vec3(r[0][2], r[1][2], r[2][2]);
  // Position (4,0,0) with scale 2 and no rotation gives origin (-2,0,0), so world x 4 maps to 0.5
  // * 4 - 2 = 0.
  return Affine(x, y, z, -(x * position.x + y * position.y + z * position.z));
}

}  // namespace

Transform::Transform(GameObject& owner) : owner_(&owner), stamp_(++lastStamp) {}

void Transform::MarkMoved() {
  if (moved_) return;
  moved_ = true;
  stamp_ = ++lastStamp;
  for (Transform* child : children_) child->MarkMoved();
}

void Transform::UpdateWorld() const {
  if (!moved_) return;
  const Mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // The parent goes first, also to clear its mark before this one's. A current child under a
    // marked parent would be missed by the next MarkMoved, which stops at the parent, and would
    // keep stale values.
    parent_->UpdateWorld();
    localToWorld_ = Compose(parent_->localToWorld_, local);
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    // Multiplied axis by axis, ignoring rotations in between. Under a rotated, unevenly scaled
    // parent this is an approximation, while the matrix holds the full result.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  // The only place the cached inverse is dropped, so its readers must call UpdateWorld() first.
  inverseCurrent_ = false;
  moved_ = false;
}

uint64_t Transform::PoseStamp() const {
  // Asking is looking: the world values are brought up to date, so the next move marks again.
  UpdateWorld();
  return stamp_;
}

void Transform::SetLocalPosition(const Vec3& position) {
  // Writing an equal value keeps the stamp, so systems comparing stamps can still skip this
  // object.
  if (position == localPosition_) return;
  localPosition_ = position;
  MarkMoved();
}

void Transform::SetLocalRotation(const Quat& rotation) {
  if (rotation == localRotation_) return;
  localRotation_ = rotation;
  MarkMoved();
}

void Transform::SetLocalScale(const Vec3& scale) {
  if (scale == localScale_) return;
  localScale_ = scale;
  MarkMoved();
}

void Transform::SetLocalPositionAndRotation(const Vec3& position, const Quat& rotation) {
  SetLocalPosition(position);
  SetLocalRotation(rotation);
}

Vec3 Transform::position() const {
  UpdateWorld();
  return Vec3(localToWorld_[3]);
}

void Transform::SetPosition(const Vec3& world) {
  // Under a parent at x 10 with scale 2, world x 14 becomes local 0.5 * 14 - 5 = 2. An axis the
  // parent scales to zero gives local 0.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& world) {
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

Quat Transform::SetRotationAndGet(const Quat& world) {
  if (!parent_) {
    SetLocalRotation(world);
    return localRotation_;
  }
  const Quat parentRotation = parent_->rotation();
  SetLocalRotation(glm::normalize(glm::inverse(parentRotation) * world));
  // The same product UpdateWorld() forms, taken from the stored local value; returning `world`
  // itself could differ by rounding.
  return glm::normalize(parentRotation * localRotation_);
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& worldRotation) {
  SetPosition(world);
  SetRotation(worldRotation);
}

Vec3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}

Mat4 Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

Mat4 Transform::worldToLocalMatrix() const {
  UpdateWorld();
  if (!inverseCurrent_) {
    const Mat4 local = LocalInverse(localPosition_, localRotation_, localScale_);
    // The inverse of parent * local is local^-1 * parent^-1. The call recurses to the root and
    // leaves each ancestor's inverse cached for its other children.
    worldToLocal_ = parent_ ? Compose(local, parent_->worldToLocalMatrix()) : local;
    inverseCurrent_ = true;
  }
  return worldToLocal_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  UpdateWorld();
  return Apply3(localToWorld_, local) + Vec3(localToWorld_[3]);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  const Mat4& toLocal = worldToLocalMatrix();
  return Apply3(toLocal, world) + Vec3(toLocal[3]);
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
  const Vec3 direction = worldTarget - position();
  // A target within 0.00001 units gives no usable direction, and the rotation stays as it is.
  if (glm::dot(direction, direction) > 1e-10f) SetRotation(math::LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // Read before the links change, since afterwards the old world placement cannot be derived. The
  // queries also clear the moved mark, so MarkMoved() below does not return early and a new stamp
  // is taken.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) parent_->DetachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkMoved();
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // World scale 6 under a parent scale of 2 becomes local 3. On an axis where the parent's scale
    // is zero the world value is kept, to avoid the division.
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    SetLocalScale(Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
  }
  // Called last, when the links and local values are final.
  owner_->OnParentChanged();
}

Transform* Transform::Find(const char* childName) const {
  for (Transform* child : children_)
    if (child->gameObject().name == childName) return child;
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform, so it counts as a child of itself.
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
  // Only the order changes, not the placement, so nothing is marked as moved.
  parent_->DetachChild(this);
  parent_->children_.push_back(this);
}

void Transform::DetachChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  // Erasing keeps the order of the remaining children, which GetSiblingIndex() reports.
  if (it != children_.end()) children_.erase(it);
}

}  // namespace velora
