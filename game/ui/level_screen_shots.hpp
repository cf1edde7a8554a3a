#pragma once
// The level screenshot tool: one captioned picture per level over a series of scene loads.
// StartMakingScreenShots takes the first picture at once; the listeners of screenShotTaken
// bring up the next level (a scene load), and the tool of the fresh scene takes its picture a
// frame after it starts, until `taken` reaches screenShotCount. Before each picture the
// listeners of nameGather write the level's name, which is the caption (a copy of the
// screenShotText template held in front of the main camera) and the file name.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/ui/screen_shot_resolution.hpp"

namespace velora {

class GameObject;

// An event whose one argument is the event itself: its listeners write stageName.
struct MyIntEvent {
  std::string stageName = " ";
  std::vector<std::function<void(MyIntEvent&)>> listeners;

  void AddListener(std::function<void(MyIntEvent&)> listener) { listeners.push_back(std::move(listener)); }
  void Invoke() {
    for (const auto& listener : listeners) listener(*this);
  }
};

class LevelScreenShots : public ComponentOf<LevelScreenShots> {
 public:
  int screenShotCount = 1;
  Vec3 screenShotCameraPosition{0.0f};  // (0, 0, 0) leaves the camera where it is
  Vec3 screenShotCameraRotation{0.0f};  // (0, 0, 0) leaves its rotation
  Vec3 screenShotTextPosition{0.0f};    // the caption's place under the camera
  GameObject* screenShotText = nullptr; // caption template: an object with a WorldText
  ScreenShotResolution screenShotResolution = ScreenShotResolution::All;
  std::string levelName = "Empty";
  MyIntEvent nameGather;
  std::vector<std::function<void()>> screenShotTaken;
  // After each picture, whether or not it was written: its file name and caption.
  std::function<void(const std::string& fileName, const std::string& caption, bool written)> imageTaken;

  static inline bool takingScreenShots = false;
  static inline int taken = 0;

  // The picture's file name for a level name: the name with every character that is not a
  // letter, a digit, '-' or '_' turned into '_' (a caption must never reach outside the
  // pictures folder), and ".png".
  static std::string FileNameFor(const std::string& name);

  void StartMakingScreenShots();
  void TakeScreenShot();

 protected:
  void Start() override;

 private:
  Sequence TakeScreenShotNextFrame();
};

}  // namespace velora
