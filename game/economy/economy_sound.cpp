/*
 * Looks up a clip group in the resource registry's sound table and plays it, or stays silent
 * without a registry.
 */
#include "game/economy/economy_sound.hpp"

#include "game/track/resource_manager.hpp"
#include "game/core/the.hpp"
#include "game/util/audio.hpp"

namespace velora {

const Sounds* EconomySound::Table() { return The::resources ? &The::resources->sounds : nullptr; }

void EconomySound::Play(Group group) {
  if (const Sounds* sounds = Table()) Audio::PlayClip(sounds->*group);
}

}  // namespace velora
