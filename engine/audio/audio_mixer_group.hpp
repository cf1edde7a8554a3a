#pragma once
// A mixer group: a named bus with a volume and an on/off switch, routed into a parent group.
// A group is heard only when it and every group above it are switched on; its effective volume
// is the product of the volumes on the way up.
#include <string>

namespace velora {

class AudioMixerGroup {
 public:
  // Below this a volume in decibels is silence.
  static constexpr float MIN_DECIBELS = -80.0f;

  explicit AudioMixerGroup(std::string name, const AudioMixerGroup* parent = nullptr);

  const std::string& name() const { return name_; }
  const AudioMixerGroup* parent() const { return parent_; }
  // Refuses (returns false) a parent that would route the group into itself.
  bool SetParent(const AudioMixerGroup* parent);

  float volume() const { return volume_; }  // linear, 1 = unchanged
  void SetVolume(float linear);
  float volumeDecibels() const;
  void SetVolumeDecibels(float decibels);
  bool on() const { return on_; }
  void SetOn(bool on) { on_ = on; }

  bool IsAudible() const;
  float EffectiveVolume() const;  // 0 when not audible

  static float DecibelsToLinear(float decibels);
  static float LinearToDecibels(float linear);

 private:
  std::string name_;
  const AudioMixerGroup* parent_ = nullptr;
  float volume_ = 1.0f;
  bool on_ = true;
};

}  // namespace velora
