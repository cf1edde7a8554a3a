#pragma once
// One level ridden by the track's own racers with the plain control of RidePawn (throttle
// held, steering to the centre): the level is built from the authored content the way a
// level starts, the race starts, and every frame the player's progress, deaths and time can be
// read. The headless runner's --ride, the whole-track tests and the pawn benchmark use it.
#include <memory>

#include "game/world/track_level.hpp"
#include "game/track/track_links.hpp"

namespace velora {

class Engine;
class GameLogic;
class Pawn;
class ScenePhysics;
class Track;

class RideSession {
 public:
  // Builds level `level` (1 is the first) in the engine's scene: a hand-made tutorial level
  // while there is one for that number, a generated one after, with its own scene physics.
  RideSession(Engine& engine, int level);
  ~RideSession();
  RideSession(const RideSession&) = delete;
  RideSession& operator=(const RideSession&) = delete;

  // Switches the state machine to Gameplay, switches every piece on and starts the player.
  void Start();
  // One engine frame of `frameTime` seconds; counts the player's deaths.
  void Frame(float frameTime);

  Pawn* player() const;
  Track* track() const { return level_.track; }
  GameLogic* gameLogic() const { return gameLogic_; }
  int deaths() const { return deaths_; }
  bool finished() const;     // the player passed the finish node
  double elapsed() const;    // seconds since Start
  bool started() const { return started_; }

 private:
  Engine& engine_;
  std::unique_ptr<ScenePhysics> physics_;
  TrackLinks links_;
  StartUpLists startUp_;
  TrackLevel level_;
  GameLogic* gameLogic_ = nullptr;
  int deaths_ = 0;
  bool wasDead_ = false;
  bool started_ = false;
  double startedAt_ = 0.0;
};

}  // namespace velora
