#include "engine/platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>
#include <thread>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/sdl/sdl_device.hpp"
#include "engine/render/gl/gl_render_device.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/storage/storage.hpp"
#include "engine/platform/sdl/pin_loaded_libraries.hpp"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/web_page.hpp"
#endif

namespace velora {
namespace {
constexpr const char* ORGANIZATION = "Velora";
constexpr const char* APPLICATION = "Velora";

std::optional<InputState::Key> KeyOf(SDL_Scancode code) {
  using Key = InputState::Key;
  switch (code) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    default: return std::nullopt;
  }
}
}  // namespace

struct SdlPlatform::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlRenderDevice> device;
  bool sdlStarted = false;
  int drawableWidth = 0;
  int drawableHeight = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  Uint64 lastFrameStart = 0;
  int pacedTarget = INT_MIN;  // the Time::targetFrameRate the pacing was chosen for
  bool vsyncRefused = false;  // the display took no swap interval
  std::chrono::steady_clock::time_point deadline;  // when the next frame is due, when waited
  std::chrono::steady_clock::time_point frameStart;  // when this frame began
  std::optional<SDL_FingerID> finger;  // the one finger that acts as the pointer
  bool backHeld = false;                // a back gesture of the page, released a frame later
  bool deviceInstalled = false;         // the window's browser and haptic are the Device backend
  bool textInput = false;               // SDL's text input (the on-screen keyboard) is on
#ifdef __EMSCRIPTEN__
  bool pageTextInput = false;           // the page's hidden input has the focus
  std::string pageText;                 // the text it was last given
#endif
};

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {}

SdlPlatform::~SdlPlatform() {
  Impl& d = *impl_;
  d.device.reset();  // its GL objects go while the context still exists
  if (d.deviceInstalled) Device::SetBackend(nullptr);  // its haptic goes before SDL does
  if (d.context) SDL_GL_DeleteContext(d.context);
  if (d.window) SDL_DestroyWindow(d.window);
  if (d.sdlStarted) SDL_Quit();
}

bool SdlPlatform::Open(const Options& options) {
  Impl& d = *impl_;
#ifdef __EMSCRIPTEN__
  // EndFrame hands the frame to the browser until its next animation frame; SDL's own yield
  // after every swap would be a second round trip through the browser each frame.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("SDL could not start: ") + SDL_GetError();
    return false;
  }
  d.sdlStarted = true;
  Device::SetBackend(std::make_unique<SdlDevice>());
  d.deviceInstalled = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
  if (!d.window) {
    error_ = std::string("no window: ") + SDL_GetError();
    return false;
  }
  d.context = SDL_GL_CreateContext(d.window);
  if (!d.context) {
    error_ = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(d.window, d.context);
#ifdef VELORA_SANITIZED_BUILD
  PinLoadedLibraries();
#endif
  SDL_StopTextInput();  // on from the start on a desktop; BeginFrame turns it on for a field
  options_ = options;
  ApplyPacing();
  d.device = std::make_unique<GlRenderDevice>();
  if (!d.device->ok()) {
    error_ = "the renderer's shaders did not build: " + d.device->error();
    return false;
  }
  RefreshSize();
  d.lastFrameStart = SDL_GetPerformanceCounter();
  d.deadline = std::chrono::steady_clock::now();
  return true;
}

void SdlPlatform::ApplyPacing() {
  Impl& d = *impl_;
  d.pacedTarget = Time::targetFrameRate();
#ifdef __EMSCRIPTEN__
  // The browser paces the page's frames (EndFrame waits for its next animation frame); only a
  // least frame length is kept, a loop's that plays in frames of its own (the bot's).
  pacing_.mode = FramePacing::Mode::Browser;
  pacing_.targetFrameRate = 0;
  pacing_.minFrameSeconds = options_.minFrameSeconds;
#else
  FramePacing::Request request;
  request.targetFrameRate = d.pacedTarget;
  request.uncapped = options_.uncapped;
  request.leastFrameSeconds = options_.minFrameSeconds;
  request.vsyncAvailable = options_.vsync && !d.vsyncRefused;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(d.window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) request.displayRefreshRate = mode.refresh_rate;
  pacing_ = FramePacing::Choose(request);
  if (pacing_.vsync() && SDL_GL_SetSwapInterval(1) != 0) {
    d.vsyncRefused = true;
    request.vsyncAvailable = false;
    pacing_ = FramePacing::Choose(request);
  }
  if (!pacing_.vsync()) SDL_GL_SetSwapInterval(0);
#endif
}

RenderDevice& SdlPlatform::device() { return *impl_->device; }

Vec2 SdlPlatform::ScreenSize() const {
  return Vec2(static_cast<float>(impl_->drawableWidth), static_cast<float>(impl_->drawableHeight));
}

void SdlPlatform::RefreshSize() {
  Impl& d = *impl_;
  SDL_GL_GetDrawableSize(d.window, &d.drawableWidth, &d.drawableHeight);
  SDL_GetWindowSize(d.window, &d.windowWidth, &d.windowHeight);
  Input::State().SetScreenSize(d.drawableWidth, d.drawableHeight);
}

bool SdlPlatform::BeginFrame() {
  Impl& d = *impl_;
  if (!d.window) return false;
  // The game may ask for another frame rate at any time (its state machine does at start-up).
  if (Time::targetFrameRate() != d.pacedTarget) ApplyPacing();
  const Uint64 now = SDL_GetPerformanceCounter();
  measuredSeconds_ = static_cast<float>(static_cast<double>(now - d.lastFrameStart) /
                                        static_cast<double>(SDL_GetPerformanceFrequency()));
  d.lastFrameStart = now;
  d.frameStart = std::chrono::steady_clock::now();
  frameDelta_ = measuredSeconds_;
#ifdef __EMSCRIPTEN__
  // An animation frame may come a little early (the browser's clock jitters); counted as the
  // least length, so a loop of fixed frames gets no short one.
  if (pacing_.minFrameSeconds > 0.0) frameDelta_ = std::max(frameDelta_, static_cast<float>(pacing_.minFrameSeconds));
#endif
  if (options_.fixedFrameSeconds > 0.0) frameDelta_ = static_cast<float>(options_.fixedFrameSeconds);

  InputState& input = Input::State();
  // Typed text only while a field is being edited: the on-screen keyboard of a phone comes
  // up with it and goes with it.
  if (input.textInputWanted() != d.textInput) {
    d.textInput = input.textInputWanted();
    if (d.textInput)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  input.BeginFrame();
  PumpEvents();
  FeedInput(input, frameDelta_);
  input.EndEvents(frameDelta_);
  return !closeRequested_;
}

void SdlPlatform::PumpEvents() {
  Impl& d = *impl_;
  InputState& input = Input::State();
  // Mouse coordinates come in window units; the game works in drawable pixels.
  const float sx = d.windowWidth > 0 ? static_cast<float>(d.drawableWidth) / static_cast<float>(d.windowWidth) : 1.0f;
  const float sy =
      d.windowHeight > 0 ? static_cast<float>(d.drawableHeight) / static_cast<float>(d.windowHeight) : 1.0f;
#ifdef __EMSCRIPTEN__
  // The browser's back gesture is the device's back key: pressed for one frame.
  if (d.backHeld) input.KeyUp(InputState::Key::Back);
  d.backHeld = WebPage::TakeBackPresses() > 0;
  if (d.backHeld) input.KeyDown(InputState::Key::Back);
  // What the phone's keyboard typed into the page's input field.
  if (d.pageTextInput) {
    const std::string typed = WebPage::TakeTypedText();
    if (!typed.empty()) input.TextInput(typed);
  }
#endif
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
        break;
      // Touches also arrive as mouse events from SDL; those are skipped, the finger is read.
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) input.PointerMove(static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input.PointerMove(static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy);
        if (e.type == SDL_MOUSEBUTTONDOWN)
          input.PointerDown();
        else
          input.PointerUp();
        break;
      case SDL_FINGERDOWN:
        if (d.finger) break;
        d.finger = e.tfinger.fingerId;
        input.PointerMove(e.tfinger.x * static_cast<float>(d.drawableWidth), e.tfinger.y * static_cast<float>(d.drawableHeight));
        input.PointerDown();
        break;
      case SDL_FINGERMOTION:
        if (d.finger && *d.finger == e.tfinger.fingerId)
          input.PointerMove(e.tfinger.x * static_cast<float>(d.drawableWidth), e.tfinger.y * static_cast<float>(d.drawableHeight));
        break;
      case SDL_FINGERUP:
        if (!d.finger || *d.finger != e.tfinger.fingerId) break;
        input.PointerMove(e.tfinger.x * static_cast<float>(d.drawableWidth), e.tfinger.y * static_cast<float>(d.drawableHeight));
        input.PointerUp();
        d.finger.reset();
        break;
      case SDL_TEXTINPUT:
        input.TextInput(e.text.text);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Editing keys reach a focused input field as typed text.
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) input.TextInput("\b");
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_RETURN) input.TextInput("\n");
        if (const auto key = KeyOf(e.key.keysym.scancode)) {
          if (e.type == SDL_KEYDOWN)
            input.KeyDown(*key);
          else
            input.KeyUp(*key);
        }
        break;
      default:
        break;
    }
  }
}

void SdlPlatform::EndFrame() {
  Impl& d = *impl_;
  if (!d.window) return;
  if (ScreenCapture::pending()) ScreenCapture::ServicePending(*d.device);
  SDL_GL_SwapWindow(d.window);
#ifdef __EMSCRIPTEN__
  // The page's keyboard follows the field being edited: focused with its text while there is one,
  // put right where the field dropped something typed, blurred when the edit ends. After the
  // frame, so the field has taken all that was typed before it.
  const InputState& input = Input::State();
  if (input.textInputWanted() != d.pageTextInput || (d.pageTextInput && input.editedText() != d.pageText)) {
    d.pageTextInput = input.textInputWanted();
    d.pageText = d.pageTextInput ? input.editedText() : std::string();
    WebPage::SetTextInput(d.pageTextInput, d.pageText);
  }
  // Animation frames until the least frame length has passed, give or take the browser's
  // jitter (on a 120 Hz screen every other one, for frames of 1/60 s).
  constexpr double JITTER_SECONDS = 0.004;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  do {
    WebPage::WaitForNextFrame();
  } while (static_cast<double>(SDL_GetPerformanceCounter() - d.lastFrameStart) / frequency <
           pacing_.minFrameSeconds - JITTER_SECONDS);
#else
  WaitForFrameDeadline();
#endif
}

void SdlPlatform::WaitForFrameDeadline() {
  Impl& d = *impl_;
  if (pacing_.minFrameSeconds <= 0.0) return;
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pacing_.minFrameSeconds));
  const Clock::time_point now = Clock::now();
  // On the clock's own ticks, so nothing is lost to rounding.
  const auto least = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.minFrameSeconds));
  const Clock::rep next = static_cast<Clock::rep>(FramePacing::NextDeadline(
      static_cast<double>(d.deadline.time_since_epoch().count()), static_cast<double>(now.time_since_epoch().count()),
      static_cast<double>(period.count()), static_cast<double>(d.frameStart.time_since_epoch().count()),
      static_cast<double>(least.count())));
  d.deadline = Clock::time_point(Clock::duration(next));
  // A sleep, not a spin: a late wake-up is taken from the next frame's wait, as its deadline
  // is counted from this one's.
  if (d.deadline > now) std::this_thread::sleep_until(d.deadline);
}

bool SdlPlatform::UsePreferenceDataFolder(std::string& error) {
#ifdef __EMSCRIPTEN__
  // The page mounted it on IndexedDB before the program started; every change is copied there.
  (void)error;
  Storage::SetDataFolder(WebPage::DATA_FOLDER);
  Storage::SetChangeObserver([](const std::string&) { WebPage::SyncDataFolder(); });
  return true;
#else
  char* path = SDL_GetPrefPath(ORGANIZATION, APPLICATION);
  if (!path) {
    error = std::string("no per-application data folder: ") + SDL_GetError();
    return false;
  }
  std::string folder(path);
  SDL_free(path);
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  Storage::SetDataFolder(folder);
  return true;
#endif
}

}  // namespace velora
