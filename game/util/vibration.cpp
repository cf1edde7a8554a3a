/*
 * Turns a strength into a fixed length for the device; a value outside the enum gets the light
 * length.
 */
#include "game/util/vibration.hpp"

#include "engine/platform/device.hpp"

namespace velora {

int Vibration::Milliseconds(Strength strength) {
  switch (strength) {
    case Strength::Light: return LIGHT_MS;
    case Strength::Medium: return MEDIUM_MS;
    case Strength::Heavy: return HEAVY_MS;
  }
  return LIGHT_MS;
}

void Vibration::Impact(Strength strength) {
  if (enabled) Device::Vibrate(Milliseconds(strength));
}

}  // namespace velora
