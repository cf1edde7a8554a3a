#pragma once
// The centre line of a piece: a chain of segments, each turning (yaw, right positive), pitching
// (nose down positive) and shifting sideways or up by a smooth offset over its length. Frames are
// in the piece's own space, starting at the origin facing +z; a segment's ends keep the turn
// rate and offset slope of zero that make pieces join without kinks.
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

struct CurveSegment {
  float length = 100.0f;
  float yaw = 0.0f;    // degrees turned about the up axis over the segment
  float pitch = 0.0f;  // degrees pitched about the local right axis
  float shift = 0.0f;  // sideways offset reached at the segment's end
  float rise = 0.0f;   // upward offset reached at the segment's end
};

class CenterLine {
 public:
  struct Frame {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  CenterLine() = default;
  explicit CenterLine(std::vector<CurveSegment> segments);

  float length() const { return length_; }
  // The frame at arc length s; past the end the line continues as a chain of copies of itself
  // (a content that spans several pieces of the same shape), at most MAX_COPIES of them: a point
  // farther out stays at the end of the last.
  Frame At(float s) const;
  Frame End() const;
  const std::vector<CurveSegment>& segments() const { return segments_; }

  static constexpr float SAMPLE_STEP = 0.5f;
  static constexpr int MAX_COPIES = 64;

 private:
  Frame Sample(float s) const;  // 0 <= s <= length
  std::vector<CurveSegment> segments_;
  std::vector<Frame> samples_;  // every SAMPLE_STEP
  float length_ = 0.0f;
};

// The pipe's cross-section: a flat floor of half-width 6.8, half circles of radius 16 for walls,
// a flat ceiling at 32. `c` is the distance along the cross-section from the floor's centre,
// negative on the left; the lower half ends at |c| = 6.8 + 8π, the ceiling starts at 6.8 + 16π.
struct PipeSection {
  static constexpr float FLOOR_HALF_WIDTH = 6.8f;
  static constexpr float WALL_RADIUS = 16.0f;
  static constexpr float CEILING_HEIGHT = 32.0f;
  static constexpr float HALF_ARC = 3.14159265358979323846f * WALL_RADIUS;  // a wall from floor to ceiling
  // Where the ceiling strip starts, along the cross-section: 6.8 + 16π, to five decimals.
  static constexpr float CEILING_START = 57.06548f;
  // The walls reach out farthest at their centre height: 6.8 + 16 from the centre line.
  static constexpr float WALL_MIDDLE_X = FLOOR_HALF_WIDTH + WALL_RADIUS;

  // Point (x, y) and inward normal of the pipe surface at cross-section distance c (|c| up to the
  // ceiling start); beyond, the ceiling strip.
  static Vec2 Point(float c);
  static Vec2 InwardNormal(float c);
  static Vec2 CeilingPoint(float x) { return Vec2(x, CEILING_HEIGHT); }
  // Height of the floor or wall under lateral position x for an object standing in the lower half.
  static float FloorHeightAt(float x);
};

}  // namespace velora
