#pragma once
// The developer console: one instance for the whole run (it survives scene loads), with its
// on-screen frame-rate display, its camera pictures and a command line. Commands are added by
// name (the debug menu's actions are added by ConsoleCommands); every command line run is
// kept in a history that is saved to the data folder, so it is there after a restart.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/ui/screen_shot_resolution.hpp"

namespace velora {

class Camera;
class ConsoleEntry;
class GameObject;
class Scene;
class UiText;

class Console : public ComponentOf<Console> {
 public:
  static inline Console* instance = nullptr;
  static constexpr const char* HISTORY_FILE = "/ConsoleHistory.json";
  static constexpr size_t HISTORY_LIMIT = 100;  // oldest lines go first

  bool fpsVisible = false;
  GameObject* fpsHolder = nullptr;
  UiText* fpsText = nullptr;  // the console's own frame-rate read-out
  ConsoleEntry* entry = nullptr;  // the on-screen command line, hidden until opened

  // The persistent console object with its canvas, frame-rate display and on-screen command
  // line, unless there is one.
  static Console& Ensure(Scene& scene);

  // Shows the frame-rate display when it is hidden, hides it when shown.
  void ToggleFps();

  static int GetScreenShotWidth(ScreenShotResolution resolution);
  static int GetScreenShotHeight(ScreenShotResolution resolution);
  // The folder pictures go to: `screenShotFolder` when set (the program's option), else the
  // data folder's neighbour "ScreenShots", as a full path; created when missing.
  static inline std::string screenShotFolder;
  static std::string ScreenShotFolder();
  // Renders `camera` (and `additionalCamera` over it) into an off-screen picture of width x
  // height and writes it as a PNG named `fileName` into the pictures folder. Nothing without a
  // camera. False (logged) when the name is not a plain file name, or the picture could not be
  // made or written.
  static bool TakeScreenShot(const std::string& fileName, int width, int height, Camera* camera,
                             Camera* additionalCamera);

  // A command gets the words after its name and answers with a line for the developer.
  using Command = std::function<std::string(const std::vector<std::string>& arguments)>;
  static void AddCommand(const std::string& name, const std::string& usage, Command command);
  // Runs one line ("coins 500"), keeps it in the history and saves the history. Unknown
  // commands and empty lines answer with a message and change nothing else.
  std::string Execute(const std::string& line);
  const std::vector<std::string>& history() const { return history_; }
  void ClearHistory();
  // "name usage" of every command, one a line, by name.
  static std::string Help();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadHistory();
  void SaveHistory() const;

  struct Entry {
    std::string usage;
    Command command;
  };
  static std::map<std::string, Entry>& Commands();

  std::vector<std::string> history_;
  float smoothedFrameSeconds_ = 0.0f;
};

}  // namespace velora
