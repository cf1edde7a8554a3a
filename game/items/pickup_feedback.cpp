#include "game/items/pickup_feedback.hpp"

#include "game/core/settings_save_data.hpp"
#include "game/core/var.hpp"

namespace velora {

namespace {
constexpr int LIGHT_IMPACT_MS = 40;
}

PickupFeedback::Record& PickupFeedback::record() {
  static Record r;
  return r;
}

bool PickupFeedback::HasClip(const char* /*soundGroup*/) { return false; }

void PickupFeedback::PlaySound(const char* soundGroup, const Vec3& /*position*/) {
  Record& r = record();
  ++r.sounds;
  r.lastSound = soundGroup;
}

void PickupFeedback::LightImpact() {
  if (!Var::settingsSaveData().vibrationsEnabled) return;
  ++record().impacts;
  if (vibrate) vibrate(LIGHT_IMPACT_MS);
}

}  // namespace velora
