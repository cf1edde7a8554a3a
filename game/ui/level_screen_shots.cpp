/*
 * Takes captioned pictures one at a time and carries the series across scene loads in static
 * members. takingScreenShots tells Start in a fresh scene to go on, and taken holds the count so
 * far. A picture gathers its name, sets up camera and caption, is saved and reported, and then
 * either calls for the next level or ends the series.
 */
#include "game/ui/level_screen_shots.hpp"

#include <cctype>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/world_text.hpp"
#include "game/ui/console.hpp"

namespace velora {

std::string LevelScreenShots::FileNameFor(const std::string& name) {
  std::string file;
  for (char c : name) {
    // isalnum is undefined for negative values, hence the cast. "Level 3/A" becomes
    // "Level_3_A.png".
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    file.push_back(plain ? c : '_');
  }
  if (file.empty()) file = "_";
  return file + ".png";
}

void LevelScreenShots::Start() {
  if (takingScreenShots) StartSequence(TakeScreenShotNextFrame());
}

Sequence LevelScreenShots::TakeScreenShotNextFrame() {
  co_await WaitFrame{};
  TakeScreenShot();
}

void LevelScreenShots::StartMakingScreenShots() {
  takingScreenShots = true;
  TakeScreenShot();
}

void LevelScreenShots::TakeScreenShot() {
  nameGather.Invoke();
  levelName = nameGather.stageName;

  Camera* camera = Camera::main();
  if (camera) {
    Transform& cameraTransform = camera->transform();
    if (screenShotCameraPosition != Vec3(0.0f)) cameraTransform.SetPosition(screenShotCameraPosition);
    if (screenShotCameraRotation != Vec3(0.0f)) cameraTransform.SetEulerAngles(screenShotCameraRotation);
    if (screenShotText) {
      // As a child of the camera, the caption keeps its place in the view wherever the camera was
      // put above.
      GameObject& caption = scene().Instantiate(*screenShotText, &cameraTransform);
      caption.transform().SetLocalPosition(screenShotTextPosition);
      caption.SetActive(true);
      if (WorldText* text = caption.GetComponent<WorldText>()) text->SetText(levelName);
      // The template is switched off so that only the filled-in copy can appear in the picture.
      screenShotText->SetActive(false);
    }
  }
  const std::string fileName = FileNameFor(levelName);
  const bool written = Console::TakeScreenShot(fileName, Console::GetScreenShotWidth(screenShotResolution),
                                               Console::GetScreenShotHeight(screenShotResolution), camera, nullptr);
  if (!camera) Log::Error("LevelScreenShots: no main camera for " + fileName);
  if (imageTaken) imageTaken(fileName, levelName, written);

  // Counted before the listeners run, because they may bring up the next scene. A failed picture
  // counts too, so the series still reaches its end.
  ++taken;
  if (taken < screenShotCount) {
    for (const auto& listener : screenShotTaken) listener();
  } else {
    takingScreenShots = false;
  }
}

}  // namespace velora
