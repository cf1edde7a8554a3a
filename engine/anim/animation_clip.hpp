#pragma once
// A simple animation clip: a duration, whether it loops, linearly interpolated keys for the
// transform (position, Euler rotation in degrees, scale) and a colour, named events at times,
// and the same transform keys for named bones below the object (a rider's arms and legs). A
// channel without keys is not animated and is absent from the sampled pose. Each rotation key
// also keeps its turn (the quaternion of its Euler angles), so a sample at a key, beyond the
// ends or across two equal keys (a held posture) is not converted again.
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
  // The keys of one bone, found by name under the animated object.
  struct BoneCurve {
    std::string bone;
    std::vector<Key<Vec3>> position, rotation, scale;  // rotation: Euler degrees
    std::vector<Quat> turns;                           // math::Euler of each rotation key
  };
  enum class Channel { Position, Rotation, Scale };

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
  AnimationClip& AddBoneKey(const std::string& bone, Channel channel, float time, const Vec3& value);

  const std::vector<Event>& events() const { return events_; }  // sorted by time
  const std::vector<Key<Vec3>>& positionKeys() const { return position_; }  // sorted by time
  // `time` in seconds within the clip (clamped to 0..duration).
  AnimationPose Sample(float time) const;
  // The rotation channel as a turn: math::Euler of what Sample gives as `rotation`, to the
  // bit, from the kept turns where it can.
  std::optional<Quat> SampleTurn(float time) const;
  const std::vector<BoneCurve>& boneCurves() const { return bones_; }
  // One channel of a bone curve at `time` (clamped); nothing when it has no keys.
  std::optional<Vec3> SampleBone(const BoneCurve& curve, Channel channel, float time) const;
  // A bone's rotation as a turn: math::Euler of SampleBone's rotation, to the bit.
  std::optional<Quat> SampleBoneTurn(const BoneCurve& curve, float time) const;

 private:
  float ClampTime(float time) const;

  std::string name_;
  float duration_ = 1.0f;
  bool looping_ = false;
  std::vector<Key<Vec3>> position_, rotation_, scale_;
  std::vector<Quat> turns_;  // math::Euler of each rotation key
  std::vector<Key<Vec4>> color_;
  std::vector<Event> events_;
  std::vector<BoneCurve> bones_;
};

}  // namespace velora
