#pragma once
// The window backend: an SDL2 window with an OpenGL ES 3.0 context, SDL events into Input
// (mouse and one finger as the pointer, arrows/WASD/space, Escape or the device back key as
// Back), then the input feeder (a bot's hand), measured frame time, and the screen captures
// served before each frame is shown.
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"

namespace velora {

class RenderDevice;

class SdlPlatform : public Platform {
 public:
  struct Options {
    std::string title = "Velora";
    int width = 540;   // portrait by default
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // Frames per second held by waiting when there is no vsync (a virtual display), so the
    // window does not spin a core; 0: no limit.
    int maxFrameRate = 60;
    // Seconds a frame lasts at the least, vsync or not (waited out after presenting): a loop
    // that plays its game in frames of its own length (the bot's) then never gets less.
    double minFrameSeconds = 0.0;
  };

  SdlPlatform();
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Opens the window, its context and the render device. False with error() set when any of
  // them cannot be had (no display, no GLES 3.0).
  bool Open(const Options& options);
  const std::string& error() const { return error_; }
  RenderDevice& device();

  bool BeginFrame() override;
  float FrameDelta() override { return frameDelta_; }
  void EndFrame() override;
  // Drawable size in pixels.
  Vec2 ScreenSize() const override;
  bool headless() const override { return false; }

  // Ends the run at the next BeginFrame (as the window's close button does).
  void RequestClose() { closeRequested_ = true; }
  // Seconds between the starts of the last two frames, as measured.
  float measuredFrameSeconds() const { return frameDelta_; }

  // Makes SDL's per-application folder the data folder. False with `error` set when SDL has
  // none to give.
  static bool UsePreferenceDataFolder(std::string& error);

 private:
  void PumpEvents();
  void RefreshSize();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  float frameDelta_ = 1.0f / 60.0f;
  double minFrameSeconds_ = 0.0;  // set when the frame rate is held by waiting
  bool closeRequested_ = false;
};

}  // namespace velora
