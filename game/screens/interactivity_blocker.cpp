/*
 * Switches the overlay's object on or off and sets its text and alpha where those are linked.
 */
#include "game/screens/interactivity_blocker.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace velora {

void InteractivityBlocker::Show(const std::string& text, float blockerOpacity) {
  gameObject().SetActive(true);
  if (blockerText) blockerText->text = text;
  if (blockerImage) blockerImage->color.w = blockerOpacity;
}

// Text and alpha stay as they are; the next Show overwrites them.
void InteractivityBlocker::Hide() { gameObject().SetActive(false); }

}  // namespace velora
