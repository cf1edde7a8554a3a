#pragma once
// Scalar and rotation helpers with the game's exact semantics: interpolation factors
// clamp to 0..1, angles are degrees, Euler rotations apply roll (z), then pitch (x),
// then yaw (y).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velora {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;
constexpr float EPSILON = 1e-6f;

float Clamp(float value, float lo, float hi);
float Clamp01(float value);
int Clamp(int value, int lo, int hi);

float Lerp(float a, float b, float t);              // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);   // clamped to 0..1; 0 when a == b
float InverseLerpUnclamped(float a, float b, float value);  // 0 when a == b
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);   // t clamped

// Wraps t into [0, length).
float Repeat(float t, float length);
// Shortest signed difference from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates angles the short way round; t clamped.
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float Sign(float value);  // 1 for value >= 0, else -1
bool Approximately(float a, float b);

// The smooth curve of height H: H * (3t^2 - 2t^3) with t clamped to 0..1.
float SmoothCurve(float height, float t);

// Rotation from Euler angles in degrees: roll about z, then pitch about x, then yaw about y.
Quat Euler(float pitchX, float yawY, float rollZ);
Quat Euler(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) that Euler() turns back into `q`.
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat Slerp(const Quat& a, const Quat& b, float t);   // t clamped
Quat Nlerp(const Quat& a, const Quat& b, float t);   // normalised lerp, t clamped, short way
float Angle(const Quat& a, const Quat& b);           // degrees between two rotations
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

Vec3 Normalized(const Vec3& v);  // zero vector stays zero
float Magnitude(const Vec3& v);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
// The point of the segment from `a` to `b` nearest to `p` (`a` when the segment has no length).
Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);  // degrees

}  // namespace math
}  // namespace velora
