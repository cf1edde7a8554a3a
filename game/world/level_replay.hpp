#pragma once
// Reaches an overall level the way a player who wins every race from a fresh start does: each
// level is built and won in turn, so the saved counters, the content-set rotation and the
// rhythm bags arrive at that level as they would in play. Used by the programs that open a
// chosen level (--describe-level, --level).
#include <functional>
#include <string>

#include "game/world/track_level.hpp"
#include "game/track/track_links.hpp"

namespace velora {

class LevelReplay {
 public:
  // Called with the first non-bonus level at or past the target, while its scene still exists.
  using Reached = std::function<void(const LevelCounters& counters, const TrackLevel& level, const TrackLinks& links)>;

  // Starts from the save records as they are (a fresh save for a fresh data folder) and leaves
  // them at the reached level; the saves made on the way go to the current data folder. The
  // progression links are the replay's own while it runs and are cleared afterwards. False
  // when the content cannot be loaded (`error` says why) or the level is never reached.
  static bool ReachLevel(int target, const Reached& reached, std::string& error);
};

}  // namespace velora
