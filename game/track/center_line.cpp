/*
 * Turns a chain of curve segments into stored frames and answers queries from them, and computes
 * the pipe's cross-section in closed form. The constructor does the costly part once: it
 * integrates heading and pitch, adds the offsets, then derives rotations from the finished
 * positions. Sample interpolates between stored frames, and At goes past the end by chaining whole
 * copies. PipeSection keeps no state.
 */
#include "game/track/center_line.hpp"

#include <algorithm>
#include <cmath>

namespace velora {

namespace {
// Pitch acts first, then yaw about the upright axis, so no roll arises. Attitude(90, 0) turns +z
// to +x.
Quat Attitude(float yawDegrees, float pitchDegrees) {
  return math::AngleAxis(yawDegrees, Vec3(0, 1, 0)) * math::AngleAxis(pitchDegrees, Vec3(1, 0, 0));
}
}  // namespace

CenterLine::CenterLine(std::vector<CurveSegment> segments) : segments_(std::move(segments)) {
  for (const CurveSegment& segment : segments_) length_ += std::max(segment.length, 0.0f);
  // One more sample than steps: a length of 100 gives 201, and an empty chain still gets one, at
  // the origin.
  const int count = static_cast<int>(std::ceil(length_ / SAMPLE_STEP)) + 1;
  std::vector<Vec3> integrated;
  std::vector<Quat> attitudes;
  std::vector<Vec3> positions;
  integrated.reserve(static_cast<size_t>(count));
  positions.reserve(static_cast<size_t>(count));
  attitudes.reserve(static_cast<size_t>(count));

  // Integrate heading and pitch along the arc, then add the smooth offsets.
  Vec3 position(0.0f);
  float yaw = 0.0f, pitch = 0.0f;
  Vec3 offsetDone(0.0f);
  size_t segmentIndex = 0;
  float segmentStart = 0.0f;
  Quat segmentFrame = Attitude(0.0f, 0.0f);
  for (int i = 0; i < count; ++i) {
    const float s = std::min(static_cast<float>(i) * SAMPLE_STEP, length_);
    // A loop, since one step can pass several short segments. A sample exactly on a boundary still
    // belongs to the segment ending there.
    while (segmentIndex + 1 < segments_.size() && s > segmentStart + segments_[segmentIndex].length) {
      const CurveSegment& done = segments_[segmentIndex];
      offsetDone += segmentFrame * Vec3(done.shift, 0.0f, 0.0f) + Vec3(0.0f, done.rise, 0.0f);
      segmentStart += done.length;
      ++segmentIndex;
      // Pitch is left out, so sideways offsets stay level.
      segmentFrame = Attitude(yaw, 0.0f);
    }
    if (i > 0) {
      const float previousS = std::min(static_cast<float>(i - 1) * SAMPLE_STEP, length_);
      const float ds = s - previousS;
      const CurveSegment& segment = segments_.empty() ? CurveSegment{} : segments_[segmentIndex];
      const float len = segment.length > 0.0f ? segment.length : 1.0f;
      // Midpoint rule: half a step of turning, the move, the other half.
      const float halfYaw = segment.yaw / len * ds * 0.5f, halfPitch = segment.pitch / len * ds * 0.5f;
      // With 90 degrees over 100 units, a step of 0.5 turns 0.45 and moves along the heading 0.225
      // past the old one.
      position += Attitude(yaw + halfYaw, pitch + halfPitch) * Vec3(0, 0, ds);
      yaw += 2.0f * halfYaw;
      pitch += 2.0f * halfPitch;
    }
    Vec3 offset = offsetDone;
    if (!segments_.empty()) {
      const CurveSegment& segment = segments_[segmentIndex];
      const float u = segment.length > 0.0f ? (s - segmentStart) / segment.length : 1.0f;
      offset += segmentFrame * Vec3(math::SmoothCurve(segment.shift, u), 0.0f, 0.0f) +
                Vec3(0.0f, math::SmoothCurve(segment.rise, u), 0.0f);
    }
    integrated.push_back(position);
    attitudes.push_back(Attitude(yaw, pitch));
    positions.push_back(position + offset);
  }
  samples_.resize(positions.size());
  // A second pass, because a direction needs the next sample's offset position as well as the
  // previous one's.
  for (size_t i = 0; i < positions.size(); ++i) {
    samples_[i].position = positions[i];
    // The offsets bend the direction between the segment ends; the ends keep the attitude.
    const size_t a = i > 0 ? i - 1 : i, b = i + 1 < positions.size() ? i + 1 : i;
    const Vec3 tangent = positions[b] - positions[a];
    const Vec3 up = attitudes[i] * Vec3(0, 1, 0);
    samples_[i].rotation = (glm::dot(tangent, tangent) > 1e-8f && i > 0 && i + 1 < positions.size())
                               ? math::LookRotation(glm::normalize(tangent), up)
                               : attitudes[i];
  }
}

CenterLine::Frame CenterLine::Sample(float s) const {
  if (samples_.empty()) return {};
  const float f = math::Clamp(s, 0.0f, length_) / SAMPLE_STEP;
  const size_t i = std::min(static_cast<size_t>(f), samples_.size() - 1);
  const size_t j = std::min(i + 1, samples_.size() - 1);
  const float t = f - static_cast<float>(i);
  return {math::Lerp(samples_[i].position, samples_[j].position, t),
          math::Slerp(samples_[i].rotation, samples_[j].rotation, t)};
}

CenterLine::Frame CenterLine::End() const { return samples_.empty() ? Frame{} : samples_.back(); }

// base is the frame where the current copy starts. For length 100 and s = 250 the walk takes two
// rounds and samples the third copy at 50. A negative s gives the start, through Sample's clamp.
CenterLine::Frame CenterLine::At(float s) const {
  if (length_ <= 0.0f || s <= length_) return Sample(s);
  Frame base;
  const Frame end = End();
  // Bounded: for a far enough s, s - length_ == s, and an unbounded walk never ends.
  for (int copy = 1; s > length_ && copy < MAX_COPIES; ++copy) {
    // Position goes before rotation: end.position is measured in the axes base still has here.
    base.position += base.rotation * end.position;
    base.rotation = glm::normalize(base.rotation * end.rotation);
    s -= length_;
  }
  const Frame local = Sample(std::min(s, length_));
  return {base.position + base.rotation * local.position, glm::normalize(base.rotation * local.rotation)};
}

// Past the floor, arc length over radius is the angle around a circle centred at (6.8, 16): c =
// 6.8 + 8π is a quarter turn, giving (22.8, 16). The angle stops at π, so a larger c stays at
// (6.8, 32).
Vec2 PipeSection::Point(float c) {
  const float a = std::fabs(c);
  const float sign = c < 0.0f ? -1.0f : 1.0f;
  if (a <= FLOOR_HALF_WIDTH) return Vec2(c, 0.0f);
  const float theta = std::min((a - FLOOR_HALF_WIDTH) / WALL_RADIUS, math::PI);
  return Vec2(sign * (FLOOR_HALF_WIDTH + WALL_RADIUS * std::sin(theta)), WALL_RADIUS - WALL_RADIUS * std::cos(theta));
}

Vec2 PipeSection::InwardNormal(float c) {
  const float a = std::fabs(c);
  const float sign = c < 0.0f ? -1.0f : 1.0f;
  if (a <= FLOOR_HALF_WIDTH) return Vec2(0.0f, 1.0f);
  const float theta = std::min((a - FLOOR_HALF_WIDTH) / WALL_RADIUS, math::PI);
  return Vec2(-sign * std::sin(theta), std::cos(theta));
}

// Solves the lower half of the wall circle: x = 16.4 is 9.6 past the floor, so the height is 16 -
// sqrt(256 - 92.16) = 3.2. From 22.8 outward it stays at 16, which keeps the root's argument from
// going negative.
float PipeSection::FloorHeightAt(float x) {
  const float u = std::fabs(x) - FLOOR_HALF_WIDTH;
  if (u <= 0.0f) return 0.0f;
  if (u >= WALL_RADIUS) return WALL_RADIUS;
  return WALL_RADIUS - std::sqrt(WALL_RADIUS * WALL_RADIUS - u * u);
}

}  // namespace velora
