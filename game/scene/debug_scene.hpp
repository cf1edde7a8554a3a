#pragma once
// The developer tools in the game's scenes: the persistent console (in whichever scene comes
// first) with its commands, the debug panel and the developer menu under the UI root, the
// level screenshot tool in every level with its listeners (the caption from the level's
// counters, world and track; the next level after each picture; the index page), and the
// links the panel's vehicle button and the state machine's frame-rate measurement go through.
#include <string>
#include <vector>

#include "game/ui/level_screen_shot_index.hpp"

namespace velora {

class LevelScreenShots;

class DebugScene {
 public:
  static constexpr const char* SETTINGS_FILE = "debug/level_screenshots.json";

  static void AddSetupSteps();

  // A series of level pictures into `folder`, from the level on screen to level `lastLevel`
  // (numbered as the game shows them; a bonus level carries the number of the race before
  // it): the tool takes the first at once and the rest as the levels follow. False (logged)
  // without a tool in the scene or when the level on screen is past `lastLevel`.
  static bool StartLevelScreenShots(int lastLevel, const std::string& folder);
  static bool levelScreenShotsDone();
  // A picture could not be made (no renderer, no off-screen target, a folder that cannot be
  // written): the series stops there rather than run through the levels for nothing.
  static bool levelScreenShotsFailed();
  // The pictures of this run's series so far.
  static const std::vector<LevelScreenShotIndex::Entry>& levelScreenShots();

  // The caption of the level on screen: level number, environment, stage and rhythm.
  static std::string LevelCaption();
};

}  // namespace velora
