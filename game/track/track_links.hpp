#pragma once
// What track assembly reads from, and tells, the rest of the game: the progress counters of the
// save, the saved content set rotation, the start-up lists, the state machine's level flags,
// the world's environment variation and decoration holder, the race logic's pawn lists, and
// the camera and HUD that get ready once the pawns stand. The game fills it from its save data,
// start-up lists and scene singletons; tests and tools fill it by hand.
#include <functional>
#include <string>
#include <vector>

#include "game/track/content_set.hpp"
#include "game/track/environment.hpp"
#include "game/track/level.hpp"

namespace velora {

class PawnView;
class Transform;

// The save's level counters as a level starts.
struct LevelCounters {
  int overallLevel = 0;
  int tutorialLevel = 0;
  bool allTutorialsFinished = false;
  int basicLevel = 0;
  bool transitionLevelActive = false;  // this level is the environment's bonus level
  int environmentId = 0;
  int environmentStageId = 0;
};

// The process-wide lists start-up builds from the configuration; empty ones fall back to the
// scene's own data or the built-in defaults.
struct StartUpLists {
  std::vector<ContentSet> contentSets;
  std::vector<Level> tutorialLevels;
  std::vector<std::string> trackRhythms;
  std::vector<std::string> bonusTrackRhythms;
  std::vector<int> trackLengthRhythm;
};

// The state machine's level flags.
struct GameLogicFlags {
  const Level* debugLevel = nullptr;  // when set, built instead of any other level
  bool tutorial = false;              // set by assembly: only on the first tutorial level
  int randomizedContentLevel = 0;     // set by the content set choice
};

// The race logic's lists.
struct RaceRoster {
  std::vector<PawnView*> pawns;
  std::vector<PawnView*> opponents;
  std::vector<PawnView*> hiddenOpponents;
};

struct TrackLinks {
  LevelCounters counters;
  int trackUpgradeValue = 0;  // extra pieces from the track upgrade
  // The saved rotation of randomized content sets (current first); the links' own list when
  // the game has not given its save's.
  std::vector<std::string>* savedRandomizedContentSets = nullptr;
  std::function<void()> saveGame;  // writes the save data; nothing when unset
  const StartUpLists* startUp = nullptr;
  GameLogicFlags gameLogic;
  const Environment* currentEnvironment = nullptr;  // the world's choice for the level
  const Environment::EnvironmentVariation* currentVariation = nullptr;
  Transform* environmentObjectHolder = nullptr;  // the world's decoration holder
  RaceRoster race;
  std::function<void(PawnView& player)> snapCamera;  // camera target snaps to the player
  std::function<void()> raceReady;                      // race logic and HUD set-up

  std::vector<std::string>& RandomizedContentSets() {
    return savedRandomizedContentSets ? *savedRandomizedContentSets : ownRandomizedContentSets;
  }
  void SaveGame() const {
    if (saveGame) saveGame();
  }
  const StartUpLists& StartUp() const { return startUp ? *startUp : emptyStartUp; }

 private:
  std::vector<std::string> ownRandomizedContentSets;
  StartUpLists emptyStartUp;
};

}  // namespace velora
