/*
 * Chooses which clip of a group is to sound. GetClipForVelocity turns a speed into a list index
 * and goes through GetClip(int), other types fall back to GetClip(), and random draws share one
 * generator. An empty list gives null, and null entries are handed out as they are.
 */
#include "game/util/audio_group.hpp"

#include <algorithm>
#include <cmath>

namespace velora {

Random& AudioGroup::random() {
  static Random generator(0xA0D10u);
  return generator;
}

bool AudioGroup::HasClips() const {
  for (const AudioClip* clip : clipList)
    if (clip) return true;
  return false;
}

const AudioClip* AudioGroup::GetClip() const {
  if (clipList.empty()) return nullptr;
  const int count = static_cast<int>(clipList.size());
  switch (type) {
    case Type::RandomNotLast: {
      if (count == 1) return lastRandomClip = clipList.front();
      // A draw among the others: skip over the last one's place.
      int last = -1;
      for (int i = 0; i < count; ++i)
        if (clipList[static_cast<size_t>(i)] == lastRandomClip) last = i;
      // With four clips and the last one at place 1, the draw is 0 to 2: 0 stays, 1 becomes 2 and
      // 2 becomes 3.
      int pick = random().Range(0, last >= 0 ? count - 1 : count);
      if (last >= 0 && pick >= last) ++pick;
      return lastRandomClip = clipList[static_cast<size_t>(pick)];
    }
    case Type::Random: return clipList[static_cast<size_t>(random().Range(0, count))];
    default: return clipList.front();
  }
}

const AudioClip* AudioGroup::GetClip(int id) const {
  if (clipList.empty()) return nullptr;
  return clipList[static_cast<size_t>(std::clamp(id, 0, static_cast<int>(clipList.size()) - 1))];
}

const AudioClip* AudioGroup::GetClipForVelocity(float velocity) const {
  if (type != Type::Velocity) return GetClip();
  if (clipList.empty()) return nullptr;
  const float span = maxVelocity - minVelocity;
  // For a range of 0 to 10 and five clips, speed 4 gives t 0.4, then 1.6, rounded to index 2. A
  // span of zero gives the first clip.
  const float t = span > 0.0f ? std::clamp((velocity - minVelocity) / span, 0.0f, 1.0f) : 0.0f;
  return GetClip(static_cast<int>(std::lround(t * static_cast<float>(clipList.size() - 1))));
}

}  // namespace velora

