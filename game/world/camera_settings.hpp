#pragma once
// The camera's scene data (content/world/camera.json): one orientation per game state and the
// three special orientations. States the file leaves out get the default orientation, so the
// camera has a framing for every state it can enter.
//
//   { "orientations": { "MainMenu": { "offset": [0, 1, 0], "rotation": [30, 0, 0],
//                                     "distance": 9, "fieldOfView": 60 }, ... },
//     "bonusLevelFinishOrientation": { ... },
//     "skinChangeMainMenuOrientation": { ... },
//     "skinChangeLevelCompleteOrientation": { ... },
//     "speedLines": { "startLifetime": 0.5, "startSpeed": -70, "startSize": 0.15,
//                     "radius": 14, "radiusThickness": 0.2, "ahead": 30,
//                     "cameraFadeNear": 5, "cameraFadeFar": 14, "maxParticles": 200 },
//     "follow": { "pathTurn": 5, "riderHeight": 4, "sideways": 25, "height": 10, "pitchOffset": 15 } }
// The speed lines stream backwards (a negative speed) from a ring around the track, `ahead`
// units in front of the player; near the lens they fade out.
#include <array>
#include <string>
#include <string_view>

#include "game/core/game_logic.hpp"
#include "game/world/camera_orientation.hpp"

namespace velora {

struct CameraSettings {
  static constexpr int STATE_COUNT = static_cast<int>(GameLogic::GameState::DailyReward) + 1;

  // The look of the speed-lines effect; the camera drives its size, colour, trail and rate.
  struct SpeedLinesEffect {
    float startLifetime = 0.5f;
    float startSpeed = -70.0f;
    float startSize = 0.15f;
    float radius = 14.0f;
    float radiusThickness = 1.0f;  // 1: born anywhere on the disc; 0: on its rim alone
    float ahead = 0.0f;             // the ring's distance in front of the effect's place
    float cameraFadeNear = 0.0f;    // not drawn closer to the lens than this
    float cameraFadeFar = 0.0f;     // fully drawn from this far on (0: no fading)
    int maxParticles = 200;
  };

  // How fast the race view follows the player: each value is a rate per second of the
  // exponential approach (Lerp(current, target, rate * dt)).
  struct FollowRates {
    float pathTurn = 5.0f;      // the view's turn to the track ahead
    float riderHeight = 4.0f;   // the rider's height offset
    float sideways = 25.0f;     // the player's place across the track
    float height = 10.0f;       // the player's height above the track
    float pitchOffset = 15.0f;  // the drop of the view while the player rides up the wall
  };

  std::array<CameraOrientation, STATE_COUNT> orientations{};
  CameraOrientation bonusLevelFinishOrientation;
  CameraOrientation skinChangeMainMenuOrientation;
  CameraOrientation skinChangeLevelCompleteOrientation;
  SpeedLinesEffect speedLines;
  FollowRates follow;

  // Reads the file; on bad data leaves `out` untouched and puts a message naming the file and
  // the field into `error`.
  static bool LoadFile(const std::string& path, CameraSettings& out, std::string& error);
  static bool LoadJson(std::string_view text, const std::string& sourceName, CameraSettings& out,
                       std::string& error);
  // content/world/camera.json under `contentFolder`.
  static std::string FilePath(const std::string& contentFolder);
};

}  // namespace velora
