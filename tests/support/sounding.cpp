/*
 * Answers which sound groups are audible by comparing the clips of the pooled emitters with the
 * clip lists of the groups. Without a pool, its audio parent or, for the names, the resources, the
 * functions report nothing instead of failing.
 */
#include "support/sounding.hpp"

#include "engine/scene/game_object.hpp"
#include "game/core/the.hpp"
#include "game/track/resource_manager.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"

namespace velora::test {

void NoteSounding(std::set<std::string>& heard) {
  if (!ObjectPooling::instance || !ObjectPooling::instance->audioParent || !The::resources) return;
  const Sounds& sounds = The::resources->sounds;
  int count = 0;
  const char* const* names = Sounds::Names(count);
  for (GameSound* sound : ObjectPooling::instance->audioParent->gameObject().GetComponentsInChildren<GameSound>(true)) {
    if (!sound->source.IsSounding()) continue;
    // Every group is checked with no early exit, so a clip shared by two groups adds both names.
    for (int i = 0; i < count; ++i)
      if (const AudioGroup* group = sounds.Find(names[i]))
        for (const AudioClip* clip : group->clipList)
          if (clip && sound->source.clip() == clip) heard.insert(names[i]);
  }
}

bool OfGroup(const GameSound& sound, const AudioGroup* group) {
  if (!group) return false;
  for (const AudioClip* clip : group->clipList)
    if (clip && sound.source.clip() == clip) return true;
  return false;
}

std::vector<const GameSound*> SoundingOf(const AudioGroup* group) {
  std::vector<const GameSound*> found;
  if (!group || !ObjectPooling::instance || !ObjectPooling::instance->audioParent) return found;
  for (const GameSound* sound : ObjectPooling::instance->audioParent->gameObject().GetComponentsInChildren<GameSound>(true)) {
    // Stricter than NoteSounding: the emitter must also be active in the hierarchy, and it is
    // judged by isPlaying instead of IsSounding.
    if (sound->gameObject().activeInHierarchy() && sound->source.isPlaying() && OfGroup(*sound, group))
      found.push_back(sound);
  }
  return found;
}

}  // namespace velora::test
