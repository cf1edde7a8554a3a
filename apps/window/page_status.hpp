#pragma once
// What the page's own script reads of the running game (web build only): the scene, the game
// state, the overall level, the player's place across the track, the back key's presses, the pick-ups and vibrations asked for, frames drawn and the last
// frame's draw statistics, as one JSON
// object from the exported velora_page_status(). The browser test waits on it, and finds the
// widgets it taps with velora_page_find(name); the page keeps the field being edited
// (velora_page_edited_field()) above the phone's keyboard.
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/render_stats.hpp"

namespace velora {

class PageStatus {
 public:
  // Called after every drawn frame.
  static void Publish(const std::string& scene, const RenderStats& stats, Vec2 screenSize);
};

}  // namespace velora
