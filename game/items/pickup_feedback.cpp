/*
 * Plays pick-up sounds by group name and light haptic impacts, and counts the requests in one
 * record shared by the whole process.
 */
#include "game/items/pickup_feedback.hpp"

#include "game/core/the.hpp"
#include "game/track/resource_manager.hpp"
#include "game/util/audio.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/vibration.hpp"

namespace velora {

PickupFeedback::Record& PickupFeedback::record() {
  static Record r;
  return r;
}

namespace {
const AudioGroup* GroupNamed(const char* soundGroup) {
  return soundGroup && The::resources ? The::resources->sounds.Find(soundGroup) : nullptr;
}
}  // namespace

bool PickupFeedback::HasClip(const char* soundGroup) {
  const AudioGroup* group = GroupNamed(soundGroup);
  return group && group->HasClips();
}

void PickupFeedback::PlaySound(const char* soundGroup, const Vec3& position) {
  Record& r = record();
  // Counted before the group is looked up, so a request for an unknown group still shows in the
  // record.
  ++r.sounds;
  // Keeps the pointer, not a copy of the text, so the name must outlive the record.
  r.lastSound = soundGroup;
  // At the pick-up, heard as the pawn's own sounds are: positional, slowed by slow motion.
  Audio::PlayClipAt(GroupNamed(soundGroup), position, 1.0f, 1.0f, 1.0f, true, false);
}

void PickupFeedback::LightImpact() {
  if (!Vibration::enabled) return;
  ++record().impacts;
  Vibration::Impact(Vibration::Strength::Light);
}

}  // namespace velora
