#pragma once
// Engine-private: conversions between our GLM types and Bullet's. Only engine/physics
// sources include this (it pulls in Bullet).
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.hpp"

namespace velora::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline Vec3 ToVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace velora::physics_detail
