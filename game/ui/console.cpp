/*
 * Runs typed command lines against a process-wide command table, keeps their history on disk,
 * shows a smoothed frame rate and writes camera pictures as PNG files. Ensure builds the console
 * with its widgets if there is none yet; Awake then claims the single instance and reads the
 * history, and OnDestroy gives the claim up. Execute stores a line before looking up its command,
 * so mistyped lines are remembered as well.
 */
#include "game/ui/console.hpp"

#include <cstdio>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/camera_capture.hpp"
#include "engine/render/image.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/json_record.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/json_helper.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/ui/console_entry.hpp"

namespace velora {
namespace {

constexpr int CANVAS_ORDER = 1000;  // over every screen of the game
// The share of the gap to the newest frame time that is closed each frame: from 16 ms, a frame of
// 26 ms moves the average to 17 ms.
constexpr float FPS_SMOOTHING = 0.1f;

// Splits at white space only. There is no quoting, so an argument cannot contain a space, and a
// blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A picture's name must stay inside the pictures folder.
bool PlainFileName(const std::string& name) {
  // "." and ".." contain no separator but name folders, so they need a test of their own.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

}  // namespace

std::map<std::string, Console::Entry>& Console::Commands() {
  // Made on the first call, so the table exists however early a command is added.
  static std::map<std::string, Entry> commands;
  return commands;
}

Console& Console::Ensure(Scene& scene) {
  // Once a console exists the scene argument plays no part.
  if (instance) return *instance;
  const UiTheme& theme = UiTheme::Get();
  GameObject& object = scene.CreateGameObject("Console");
  RectTransform& root = object.AddComponent<RectTransform>().Stretch();
  object.AddComponent<Canvas>().sortingOrder = CANVAS_ORDER;
  // In the top margin, where nothing is tapped and no screen puts anything; the developer
  // menu's counter stands to its right.
  RectTransform& holder =
      ScreenWidgets::Pinned(root, "FpsHolder", Vec2(0.3f, 1.0f), Vec2(420.0f, theme.safeArea.top));
  UiText& text = ScreenWidgets::Label(holder, "Text", "", theme.type.small, TextAnchor::MiddleCenter,
                                      ScreenWidgets::Backdrop::World, theme.colors.coins);
  // Keeps the counter from taking taps meant for what lies under it.
  text.raycastTarget = false;
  holder.gameObject().SetActive(false);
  Console& console = object.AddComponent<Console>();
  // The widget pointers are set only after the component has been added, so Awake must not count
  // on them.
  console.fpsHolder = &holder.gameObject();
  console.fpsText = &text;
  ConsoleEntry::Build(root, console);
  scene.DontDestroyOnLoad(object);
  return console;
}

void Console::Awake() {
  if (instance && instance != this) {
    // One console for the run: a second one (a scene that brings its own) goes at once.
    scene().Destroy(&gameObject());
    // Leaves before the history is read; the console already in place keeps its own.
    return;
  }
  instance = this;
  LoadHistory();
}

void Console::OnDestroy() {
  // The test matters for a discarded second console: its end must not clear the pointer to the one
  // still in use.
  if (instance == this) instance = nullptr;
}

void Console::ToggleFps() {
  fpsVisible = !fpsVisible;
  if (fpsHolder) fpsHolder->SetActive(fpsVisible);
}

void Console::Update() {
  const float frame = Time::unscaledDeltaTime();
  // Runs while the counter is hidden too, so it shows a settled value as soon as it is switched
  // on.
  smoothedFrameSeconds_ += (frame - smoothedFrameSeconds_) * FPS_SMOOTHING;
  if (!fpsVisible || !fpsText) return;
  char line[48];
  // Avoids a division by zero while no time has been measured. An average of 0.02 s reads "50.0
  // FPS  20.0 ms".
  const float fps = smoothedFrameSeconds_ > 0.0f ? 1.0f / smoothedFrameSeconds_ : 0.0f;
  std::snprintf(line, sizeof(line), "%.1f FPS  %.1f ms", static_cast<double>(fps),
                static_cast<double>(smoothedFrameSeconds_ * 1000.0f));
  fpsText->text = line;
}

// Forms a pair with GetScreenShotHeight, so a new resolution needs a case in both or it gets the
// default of 1080 x 1920.
int Console::GetScreenShotWidth(ScreenShotResolution resolution) {
  switch (resolution) {
    case ScreenShotResolution::IPadPRO: return 2048;
    case ScreenShotResolution::IPhoneX:
    case ScreenShotResolution::IPhone6: return 1242;
    default: return 1080;
  }
}

int Console::GetScreenShotHeight(ScreenShotResolution resolution) {
  switch (resolution) {
    case ScreenShotResolution::IPadPRO: return 2732;
    case ScreenShotResolution::IPhoneX:
    case ScreenShotResolution::IPhone6: return 2208;
    default: return 1920;
  }
}

std::string Console::ScreenShotFolder() {
  // With no folder set, pictures go to ScreenShots beside the data folder.
  std::string folder =
      Storage::FullPath(screenShotFolder.empty() ? Storage::DataFolder() + "/../ScreenShots/" : screenShotFolder);
  // TakeScreenShot appends the file name directly, so the slash has to be there.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool Console::TakeScreenShot(const std::string& fileName, int width, int height, Camera* camera,
                             Camera* additionalCamera) {
  // A missing camera is the one early failure that logs nothing.
  if (!camera) return false;
  if (!PlainFileName(fileName)) {
    Log::Error("Console: \"" + fileName + "\" is not a plain file name; no picture taken");
    return false;
  }
  Image image;
  std::string error;
  if (!CameraCapture::Capture(*camera, additionalCamera, width, height, image, error)) {
    Log::Error("Console: no picture for " + fileName + ": " + error);
    return false;
  }
  // The folder is made only after the capture has worked, so a failed picture leaves no new folder
  // behind.
  const std::string folder = ScreenShotFolder();
  if (!Storage::MakeFolders(folder)) {
    Log::Error("Console: the pictures folder " + folder + " could not be made");
    return false;
  }
  return image.WritePng(folder + fileName);
}

void Console::AddCommand(const std::string& name, const std::string& usage, Command command) {
  // Adding a name again replaces its earlier usage text and command.
  Commands()[name] = Entry{usage, std::move(command)};
}

std::string Console::Help() {
  std::string help;
  // The map is sorted by name, and so is the list. A command without usage text gets no trailing
  // space.
  for (const auto& [name, entry] : Commands()) help += name + (entry.usage.empty() ? "" : " " + entry.usage) + "\n";
  return help;
}

std::string Console::Execute(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return "type a command; \"help\" lists them";
  history_.push_back(line);
  // Drops the oldest lines from the front, so the newest HISTORY_LIMIT remain.
  if (history_.size() > HISTORY_LIMIT) history_.erase(history_.begin(), history_.end() - HISTORY_LIMIT);
  // Written before the command runs, so a line whose command ends the game is already handed to
  // storage.
  SaveHistory();
  const auto found = Commands().find(words[0]);
  if (found == Commands().end()) return "unknown command \"" + words[0] + "\"; \"help\" lists them";
  // The command gets only the words after its name: "a b c" calls a with b and c. An exception it
  // throws passes on to the caller.
  return found->second.command(std::vector<std::string>(words.begin() + 1, words.end()));
}

void Console::ClearHistory() {
  history_.clear();
  SaveHistory();
}

void Console::LoadHistory() {
  history_.clear();
  const std::string path = Storage::DataPath(HISTORY_FILE);
  if (!Storage::Exists(path)) return;
  const std::optional<std::string> text = Storage::ReadText(path);
  try {
    // Text that gives no value leads to an empty history without a log line; only an exception is
    // logged.
    if (text) history_ = JsonHelper::FromJson<std::string>(*text).value_or(std::vector<std::string>{});
  } catch (const std::exception& error) {
    // A broken history is not worth a stop: the console starts a fresh one.
    Log::Error("Console: " + path + " is not a command history (" + error.what() + "); starting a new one");
    history_.clear();
  }
  // The file may hold more lines than the limit, for example after an edit by hand, so the cut is
  // made here as well.
  if (history_.size() > HISTORY_LIMIT) history_.erase(history_.begin(), history_.end() - HISTORY_LIMIT);
}

void Console::SaveHistory() const {
  Storage::WriteTextAtomic(Storage::DataPath(HISTORY_FILE), JsonHelper::ToJson(history_, true));
}

}  // namespace velora
