#include "engine/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>

namespace velora {
namespace {
template <typename T>
void Insert(std::vector<AnimationClip::Key<T>>& keys, float time, const T& value) {
  const auto at = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const AnimationClip::Key<T>& k) { return t < k.time; });
  keys.insert(at, {time, value});
}

template <typename T>
std::optional<T> SampleKeys(const std::vector<AnimationClip::Key<T>>& keys, float time) {
  if (keys.empty()) return std::nullopt;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const AnimationClip::Key<T>& k) { return t < k.time; });
  const auto prev = next - 1;
  const float span = next->time - prev->time;
  const float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
  return prev->value + (next->value - prev->value) * f;
}
}  // namespace

AnimationClip::AnimationClip(std::string name, float duration, bool looping)
    : name_(std::move(name)), duration_(std::isfinite(duration) && duration > 0.0f ? duration : 0.0f), looping_(looping) {}

float AnimationClip::ClampTime(float time) const { return math::Clamp(std::isfinite(time) ? time : 0.0f, 0.0f, duration_); }

AnimationClip& AnimationClip::AddPositionKey(float time, const Vec3& position) {
  Insert(position_, ClampTime(time), position);
  return *this;
}
AnimationClip& AnimationClip::AddRotationKey(float time, const Vec3& eulerDegrees) {
  Insert(rotation_, ClampTime(time), eulerDegrees);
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

AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
  const float t = ClampTime(time);
  const auto at = std::upper_bound(events_.begin(), events_.end(), t, [](float v, const Event& e) { return v < e.time; });
  events_.insert(at, {t, std::move(name)});
  return *this;
}

AnimationClip& AnimationClip::AddBoneKey(const std::string& bone, Channel channel, float time, const Vec3& value) {
  BoneCurve* curve = nullptr;
  for (BoneCurve& c : bones_)
    if (c.bone == bone) curve = &c;
  if (!curve) {
    bones_.push_back(BoneCurve{bone, {}, {}, {}});
    curve = &bones_.back();
  }
  auto& keys = channel == Channel::Position ? curve->position : channel == Channel::Rotation ? curve->rotation : curve->scale;
  Insert(keys, ClampTime(time), value);
  return *this;
}

std::optional<Vec3> AnimationClip::SampleBone(const BoneCurve& curve, Channel channel, float time) const {
  const auto& keys = channel == Channel::Position ? curve.position : channel == Channel::Rotation ? curve.rotation : curve.scale;
  return SampleKeys(keys, ClampTime(time));
}

AnimationPose AnimationClip::Sample(float time) const {
  const float t = ClampTime(time);
  return {SampleKeys(position_, t), SampleKeys(rotation_, t), SampleKeys(scale_, t), SampleKeys(color_, t)};
}

}  // namespace velora
