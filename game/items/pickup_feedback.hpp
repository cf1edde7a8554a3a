#pragma once
// What a pick-up or a weapon hit tells the player's senses: a one-shot sound of a named
// sound group of the registry at a point (through Audio), and the device's light haptic
// impact. Without a registry or a pool in the scene a sound is not heard and nothing else
// changes.
#include "engine/core/math.hpp"

namespace velora {

struct PickupFeedback {
  // The registry's sound groups the items and weapons play.
  static constexpr const char* COLLECT_COIN = "collectCoin";
  static constexpr const char* COLLECT_COIN_WITH_MAGNET = "collectCoinWithMagnet";
  static constexpr const char* COLLECT_CHEST_KEY = "collectChestKey";
  static constexpr const char* COLLECT_MAGNET = "collectMagnet";
  static constexpr const char* COLLECT_SWORDS = "collectSwords";
  static constexpr const char* DRAW_SWORDS = "drawSwords";
  static constexpr const char* SWORD_SWING = "swordSwing";

  // Whether the group exists and yields a clip to play.
  static bool HasClip(const char* soundGroup);
  static void PlaySound(const char* soundGroup, const Vec3& position);
  // The light haptic impact (40 ms), when the vibration setting is on.
  static void LightImpact();

  // What was asked for so far: read by tests.
  struct Record {
    int sounds = 0;
    int impacts = 0;
    const char* lastSound = nullptr;
  };
  static Record& record();
};

}  // namespace velora
