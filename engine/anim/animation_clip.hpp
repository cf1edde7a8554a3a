#pragma once
// A simple animation clip: a duration, whether it loops, linearly interpolated keys for the
// transform (position, Euler rotation in degrees, scale) and a colour, and named events at
// times. A channel without keys is not animated and is absent from the sampled pose.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

// What a clip says about its object at one moment; empty channels are left as they are.
struct AnimationPose {
  std::optional<Vec3> position;
  std::optional<Vec3> rotation;  // Euler degrees
  std::optional<Vec3> scale;
  std::optional<Vec4> color;
};

class AnimationClip {
 public:
  template <typename T>
  struct Key {
    float time;
    T value;
  };
  struct Event {
    float time;
    std::string name;
  };

  explicit AnimationClip(std::string name = {}, float duration = 1.0f, bool looping = false);

  const std::string& name() const { return name_; }
  float duration() const { return duration_; }
  bool looping() const { return looping_; }

  // Keys and events may be added in any order; times are clamped to 0..duration.
  AnimationClip& AddPositionKey(float time, const Vec3& position);
  AnimationClip& AddRotationKey(float time, const Vec3& eulerDegrees);
  AnimationClip& AddScaleKey(float time, const Vec3& scale);
  AnimationClip& AddColorKey(float time, const Vec4& color);
  AnimationClip& AddEvent(float time, std::string name);

  const std::vector<Event>& events() const { return events_; }  // sorted by time
  const std::vector<Key<Vec3>>& positionKeys() const { return position_; }  // sorted by time
  // `time` in seconds within the clip (clamped to 0..duration).
  AnimationPose Sample(float time) const;

 private:
  float ClampTime(float time) const;

  std::string name_;
  float duration_ = 1.0f;
  bool looping_ = false;
  std::vector<Key<Vec3>> position_, rotation_, scale_;
  std::vector<Key<Vec4>> color_;
  std::vector<Event> events_;
};

}  // namespace velora
