/*
 * Ends a close animation by deactivating the component's object when the clip's event arrives.
 */
#include "game/screens/animation_close.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_animator.hpp"

namespace velora {

void AnimationClose::Close() { gameObject().SetActive(false); }

void AnimationClose::ListenTo(UiAnimator& animator) {
  // The listener captures `this`, so the component must outlive the animator's calls to it.
  animator.animator().AddEventListener([this](std::string_view event) {
    if (event == CLOSE_EVENT) Close();
  });
}

}  // namespace velora
