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
//                     "cameraFadeNear": 5, "cameraFadeFar": 14, "maxParticles": 200 } }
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

  std::array<CameraOrientation, STATE_COUNT> orientations{};
  CameraOrientation bonusLevelFinishOrientation;
  CameraOrientation skinChangeMainMenuOrientation;
  CameraOrientation skinChangeLevelCompleteOrientation;
  SpeedLinesEffect speedLines;

  // Reads the file; on bad data leaves `out` untouched and puts a message naming the file and
  // the field into `error`.
  static bool LoadFile(const std::string& path, CameraSettings& out, std::string& error);
  static bool LoadJson(std::string_view text, const std::string& sourceName, CameraSettings& out,
                       std::string& error);
  // content/world/camera.json under `contentFolder`.
  static std::string FilePath(const std::string& contentFolder);
};

}  // namespace velora
