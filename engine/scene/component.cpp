/*
 * Connects a component to its owner's scene: SetEnabled pairs OnEnable with OnDisable and keeps
 * the scene's update lists in step, while sequences go to the scene's runner with the component as
 * their owner.
 */
#include "engine/scene/component.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace velora {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const {
  return owner_ && enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Only the flag has changed in these cases; GameObject::Activate reads it when the object next
  // becomes active.
  if (!owner_ || destroyed_ || !awoken_ || !owner_->activeInHierarchy()) return;
  Scene& s = owner_->scene();
  if (enabled && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
    // OnEnable may have disabled the component again; listing it then would leave a disabled
    // component receiving updates.
    if (enabledCalled_) s.AddToUpdates(*this);
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    s.RemoveFromUpdates(*this);
    OnDisable();
  }
}

void Component::LacksHook(Hook hook) {
  lacksHook_[static_cast<int>(hook)] = true;
  if (owner_) owner_->scene().DropFromHook(*this, hook);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  if (!owner_ || destroyed_ || !owner_->activeInHierarchy() || !owner_->scene().running()) {
    Log::Error(std::string("a sequence cannot start on the switched-off object ") + (owner_ ? owner_->name : "?"));
    return {};
  }
  return owner_->scene().sequences().Start(std::move(sequence), this);
}

void Component::StopSequence(SequenceHandle& handle) {
  handle.Stop();
  handle = {};
}

void Component::StopAllSequences() {
  if (owner_) owner_->scene().sequences().StopAllOwnedBy(this);
}

}  // namespace velora
