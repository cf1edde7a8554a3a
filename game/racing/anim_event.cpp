/*
 * Links a rider's animation events to particle systems. At start it fills in the missing
 * references and registers one listener, which picks a play method by the event's name and ignores
 * other names.
 */
#include "game/racing/anim_event.hpp"

#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"
#include "engine/anim/animator_component.hpp"
#include "game/racing/pawn_skeleton.hpp"

namespace velora {
namespace {

void PlayIf(bool shoudPlay, ParticleSystem* ps) {
  if (shoudPlay && ps) ps->Play();
}

}  // namespace

void AnimEvent::Start() {
  if (!particles01)
    if (Transform* t = FindInTree(transform(), PARTICLES_01_NAME)) particles01 = t->gameObject().GetComponent<ParticleSystem>();
  // The animator comes through the skeleton on the same object; if neither gives one, no listener
  // is registered.
  if (!anim)
    if (const PawnSkeleton* skeleton = gameObject().GetComponent<PawnSkeleton>(); skeleton && skeleton->animator)
      anim = &skeleton->animator->animator();
  if (!anim) return;
  anim->AddEventListener([this](std::string_view name) {
    if (name == "PlayParticles01") PlayParticles01();
    else if (name == "PlayParticles02") PlayParticles02();
    else if (name == "PlayParticles03") PlayParticles03();
  });
}

// The flag is read at each event, so changing it after the start still takes effect; an unset
// system is skipped.
void AnimEvent::PlayParticles01() { PlayIf(shoudPlay, particles01); }
void AnimEvent::PlayParticles02() { PlayIf(shoudPlay, particles02); }
void AnimEvent::PlayParticles03() { PlayIf(shoudPlay, particles03); }

}  // namespace velora
