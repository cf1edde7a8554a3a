/*
 * Holds the keyframes of an animation, for one object's pose and for named bones, and samples them
 * by linear interpolation. Key lists stay sorted by time, because sampling finds the neighbouring
 * keys by binary search. Adding and sampling both clamp the time to the clip first. Rotation keys
 * are also converted to quaternions as they are added, in a list parallel to the keys, so turn
 * sampling can skip the conversion when the blend would not change the angles. A channel without
 * keys samples to nullopt, which callers can tell apart from a keyed zero.
 */
#include "engine/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>

namespace velora {
namespace {
// Returns where the key went.
template <typename T>
size_t Insert(std::vector<AnimationClip::Key<T>>& keys, float time, const T& value) {
  // A key goes after those of equal time: adding time 1 to keys at 0, 1 and 2 puts it at index 2.
  // Two keys at one time thus form a step, in the order they were added.
  const auto at = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const AnimationClip::Key<T>& k) { return t < k.time; });
  const auto placed = keys.insert(at, {time, value});  // before begin() is read: insert may move the keys
  return static_cast<size_t>(placed - keys.begin());
}

void InsertRotation(std::vector<AnimationClip::Key<Vec3>>& keys, std::vector<Quat>& turns, float time, const Vec3& euler) {
  const size_t at = Insert(keys, time, euler);
  // The same index in both lists keeps turns[i] the conversion of keys[i]; SampleTurns relies on
  // that when it picks a turn by key position.
  turns.insert(turns.begin() + static_cast<std::ptrdiff_t>(at), math::Euler(euler));
}

// Whether the lerp between keys `a` and `b` gives `a`'s turn at every point: equal finite keys,
// where it adds an exact +0. (That turns a -0 angle into +0, and the turn of either is the
// same: every part of the turns' products also adds a +0.)
bool LerpKeepsKey(const Vec3& a, const Vec3& b) {
  // NaN fails the equality, but equal infinities pass it and need the finite check: their
  // difference in the lerp would be NaN.
  for (int i = 0; i < 3; ++i)
    if (!(a[i] == b[i]) || !std::isfinite(a[i])) return false;
  return true;
}

template <typename T>
std::optional<T> SampleKeys(const std::vector<AnimationClip::Key<T>>& keys, float time) {
  if (keys.empty()) return std::nullopt;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two end checks above guarantee a key on each side of `time`, so neither `next - 1` nor
  // `next->time` leaves the list.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const AnimationClip::Key<T>& k) { return t < k.time; });
  const auto prev = next - 1;
  const float span = next->time - prev->time;
  // Keys at 1 and 3 sampled at 1.5 give f = 0.5 / 2 = 0.25, a quarter of the way to the next
  // value.
  const float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
  return prev->value + (next->value - prev->value) * f;
}

// math::Euler(SampleKeys(keys, time)), taking the kept turn wherever the sample is a key's own
// value: at and beyond the ends, and between two keys the lerp keeps.
std::optional<Quat> SampleTurns(const std::vector<AnimationClip::Key<Vec3>>& keys, const std::vector<Quat>& turns,
                                float time) {
  if (keys.empty()) return std::nullopt;
  if (time <= keys.front().time) return turns.front();
  if (time >= keys.back().time) return turns.back();
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const AnimationClip::Key<Vec3>& k) { return t < k.time; });
  const auto prev = next - 1;
  if (LerpKeepsKey(prev->value, next->value))
    return turns[static_cast<size_t>(prev - keys.begin())];
  const float span = next->time - prev->time;
  const float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
  // The blend runs on the angles, not along the shortest arc: halfway from 350 to 10 degrees is
  // 180, not 0.
  return math::Euler(prev->value + (next->value - prev->value) * f);
}
}  // namespace

// A negative, zero or non-finite duration becomes 0. Every key then lands at time 0, and sampling
// returns the first one added.
AnimationClip::AnimationClip(std::string name, float duration, bool looping)
    : name_(std::move(name)), duration_(std::isfinite(duration) && duration > 0.0f ? duration : 0.0f), looping_(looping) {}

// Non-finite times become 0 before the clamp, since a NaN key would break the sorted order. Even
// +infinity gives 0, not the end. Looping is not applied here: in a 2 s clip, time 5 samples the
// end.
float AnimationClip::ClampTime(float time) const { return math::Clamp(std::isfinite(time) ? time : 0.0f, 0.0f, duration_); }

AnimationClip& AnimationClip::AddPositionKey(float time, const Vec3& position) {
  Insert(position_, ClampTime(time), position);
  return *this;
}
AnimationClip& AnimationClip::AddRotationKey(float time, const Vec3& eulerDegrees) {
  InsertRotation(rotation_, turns_, ClampTime(time), eulerDegrees);
  return *this;
}
AnimationClip& AnimationClip::AddScaleKey(float time, const Vec3& scale) {
  Insert(scale_, ClampTime(time), scale);
  return *this;
}
AnimationClip& AnimationClip::AddColorKey(float time, const Vec4& color) {
  Insert(color_, ClampTime(time), color);
  return *this;
}

// Events at the same time keep the order in which they were added.
AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
  const float t = ClampTime(time);
  const auto at = std::upper_bound(events_.begin(), events_.end(), t, [](float v, const Event& e) { return v < e.time; });
  events_.insert(at, {t, std::move(name)});
  return *this;
}

// A bone's curve is created with its first key, and later keys find it by exact name.
AnimationClip& AnimationClip::AddBoneKey(const std::string& bone, Channel channel, float time, const Vec3& value) {
  BoneCurve* curve = nullptr;
  for (BoneCurve& c : bones_)
    if (c.bone == bone) curve = &c;
  if (!curve) {
    curve = &bones_.emplace_back();
    curve->bone = bone;
  }
  // Rotation leaves early because its keys and turns must grow together; a plain Insert would fill
  // just one list.
  if (channel == Channel::Rotation) {
    InsertRotation(curve->rotation, curve->turns, ClampTime(time), value);
    return *this;
  }
  auto& keys = channel == Channel::Position ? curve->position : curve->scale;
  Insert(keys, ClampTime(time), value);
  return *this;
}

// For rotation this gives the blended Euler angles; SampleBoneTurn gives the quaternion.
std::optional<Vec3> AnimationClip::SampleBone(const BoneCurve& curve, Channel channel, float time) const {
  const auto& keys = channel == Channel::Position ? curve.position : channel == Channel::Rotation ? curve.rotation : curve.scale;
  return SampleKeys(keys, ClampTime(time));
}

std::optional<Quat> AnimationClip::SampleBoneTurn(const BoneCurve& curve, float time) const {
  return SampleTurns(curve.rotation, curve.turns, ClampTime(time));
}

std::optional<Quat> AnimationClip::SampleTurn(float time) const { return SampleTurns(rotation_, turns_, ClampTime(time)); }

// Each channel is sampled independently, so a clip with position keys alone leaves the other three
// empty.
AnimationPose AnimationClip::Sample(float time) const {
  const float t = ClampTime(time);
  return {SampleKeys(position_, t), SampleKeys(rotation_, t), SampleKeys(scale_, t), SampleKeys(color_, t)};
}

}  // namespace velora
