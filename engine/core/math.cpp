/*
 * Computes interpolation, angle, rotation and vector helpers as pure functions with no shared
 * state. The clamped forms build on Clamp01, and the angle forms on Repeat and DeltaAngle. Degrees
 * are turned into radians only at the trigonometric calls. Inputs that would divide by zero, such
 * as equal bounds or a segment without length, are mostly caught first and given a fixed answer.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <cmath>

namespace velora::math {

float Clamp(float value, float lo, float hi) { return std::min(std::max(value, lo), hi); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
int Clamp(int value, int lo, int hi) { return std::min(std::max(value, lo), hi); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerpUnclamped(float a, float b, float value) {
  if (a == b) return 0.0f;
  return (value - a) / (b - a);
}
float InverseLerp(float a, float b, float value) { return Clamp01(InverseLerpUnclamped(a, b, value)); }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

// Floor rounds down, so negative values wrap upwards: -30 with length 360 gives -30 + 360 = 330.
// The clamp catches rounding errors at the ends.
float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes -20.
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Returns the target itself once it is within reach, so repeated steps end on it exactly instead
// of swinging around it.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// The tolerance grows with the larger value, but is at least 0.000008, so that values near zero
// can still match.
bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

// At t = 0.25 the factor is 0.1875 - 0.03125 = 0.15625; the slope is zero at both ends.
float SmoothCurve(float height, float t) {
  const float c = Clamp01(t);
  return height * (3.0f * c * c - 2.0f * c * c * c);
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * DEG2RAD, Normalized(axis));
}

// AngleAxis about a coordinate axis, to the bit: the axis has length 1 exactly, so normalizing
// leaves it as it is, and a turn of +0 degrees is the identity glm makes of it (cos 0 = 1,
// and the axis times sin +0 is +0 in every part).
static Quat TurnAboutUnitAxis(float degrees, const Vec3& unitAxis) {
  if (degrees == 0.0f && !std::signbit(degrees)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(degrees * DEG2RAD, unitAxis);
}

Quat Euler(float pitchX, float yawY, float rollZ) {
  // Applied to a vector: roll first, then pitch, then yaw.
  return TurnAboutUnitAxis(yawY, Vec3(0, 1, 0)) * TurnAboutUnitAxis(pitchX, Vec3(1, 0, 0)) *
         TurnAboutUnitAxis(rollZ, Vec3(0, 0, 1));
}
Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// fmod keeps the sign, so -30 needs the added 360. A tiny negative value can round to exactly 360
// in that sum, hence the second test.
static float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vec3 EulerAngles(const Quat& q) {
  // Inverse of Y * X * Z.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Column-major: m[col][row].
  const float sinPitch = -m[2][1];
  float pitch, yaw, roll;
  // Both atan2 calls have cos(pitch) as a factor in each argument; it cancels out unless it is
  // close to zero.
  if (std::fabs(sinPitch) < 0.9999f) {
    pitch = std::asin(Clamp(sinPitch, -1.0f, 1.0f));
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same
    // axis. The whole turn goes to yaw, and pitch snaps to 90 or -90, which is returned as 270.
    pitch = sinPitch > 0 ? PI / 2 : -PI / 2;
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  return Vec3(Wrap360(pitch * RAD2DEG), Wrap360(yaw * RAD2DEG), Wrap360(roll * RAD2DEG));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (Magnitude(f) < EPSILON) return Quat(1, 0, 0, 0);
  Vec3 u = up;
  // An `up` parallel to forward would make the cross product vanish, so a world axis that is
  // clearly not parallel replaces it.
  if (std::fabs(glm::dot(Normalized(u), f)) > 0.9999f) u = std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
  const Vec3 r = glm::normalize(glm::cross(u, f));
  const Vec3 trueUp = glm::cross(f, r);
  glm::mat3 m(r, trueUp, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  const float c = Clamp01(t);
  // q and -q are the same rotation; flipping the sign makes the blend take the shorter way.
  const Quat target = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(Quat(a.w + (target.w - a.w) * c, a.x + (target.x - a.x) * c, a.y + (target.y - a.y) * c,
                             a.z + (target.z - a.z) * c));
}

float Angle(const Quat& a, const Quat& b) {
  // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos out
  // of its domain.
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * RAD2DEG;
}

// Turns the step into a fraction: 30 of 90 degrees is t = 1/3. The early return avoids dividing by
// a zero angle.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle < EPSILON) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 Normalized(const Vec3& v) {
  const float m = glm::length(v);
  return m > 1e-5f ? v / m : Vec3(0.0f);
}
float Magnitude(const Vec3& v) { return glm::length(v); }
Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  const float m = glm::length(v);
  return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
}
Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 ab = b - a;
  // This is the squared length, so segments shorter than 0.001 count as a point.
  const float sq = glm::dot(ab, ab);
  if (sq < EPSILON) return a;
  return a + ab * Clamp01(glm::dot(p - a, ab) / sq);
}
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
  const float sq = glm::dot(planeNormal, planeNormal);
  if (sq < EPSILON) return v;
  // Dividing by the squared length means the normal need not have length 1.
  return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const Vec3 a = Normalized(from), b = Normalized(to);
  const float unsignedAngle = std::acos(Clamp(glm::dot(a, b), -1.0f, 1.0f)) * RAD2DEG;
  // Only the side `axis` points to matters, not its length.
  return glm::dot(axis, glm::cross(a, b)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

}  // namespace velora::math
