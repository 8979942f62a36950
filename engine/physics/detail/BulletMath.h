/*
 * Converts vectors, rotations and poses between glm and Bullet component by component, without
 * normalising or rescaling.
 */
#pragma once
// Internal: conversions between the engine's glm types and Bullet's.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Types.h"

namespace tf::detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// This constructor takes w first, while Bullet's takes it last.
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

}  // namespace tf::detail
