#pragma once
// The window backend: an SDL2 window with an OpenGL ES 3.0 context, SDL events into Input
// (mouse and one finger as the pointer, arrows/WASD/space, Escape or the device back key as
// Back), then the input feeder (a bot's hand), measured frame time, and the screen captures
// served before each frame is shown.
#include <memory>
#include <string>

#include "engine/platform/frame_pacing.hpp"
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
    // The display's vsync may pace the frames where its refresh reaches the game's target
    // frame rate (FramePacing); false: always waited out.
    bool vsync = true;
    // No vsync and no waiting: as many frames as the machine draws, for measuring.
    bool uncapped = false;
    // Seconds a frame lasts at the least, vsync or not (waited out after presenting): a loop
    // that plays its game in frames of its own length (the bot's) then never gets less.
    double minFrameSeconds = 0.0;
    // Seconds FrameDelta reports for every frame whatever the clock says (0: the measured
    // time): an uncapped picture then still covers one whole game frame.
    double fixedFrameSeconds = 0.0;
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
  float measuredFrameSeconds() const { return measuredSeconds_; }
  // How the frames are paced now (it follows Time::targetFrameRate).
  const FramePacing& pacing() const { return pacing_; }

  // Makes SDL's per-application folder the data folder. False with `error` set when SDL has
  // none to give.
  static bool UsePreferenceDataFolder(std::string& error);

 private:
  void PumpEvents();
  void RefreshSize();
  // Chooses the pacing for the game's target frame rate and sets the swap interval to it.
  void ApplyPacing();
  // Sleeps until the next frame is due, when frames are waited out.
  void WaitForFrameDeadline();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  Options options_;
  FramePacing pacing_;
  float frameDelta_ = 1.0f / 60.0f;
  float measuredSeconds_ = 1.0f / 60.0f;
  bool closeRequested_ = false;
};

}  // namespace velora
