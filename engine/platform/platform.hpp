#pragma once
// The narrow seam between the engine's frame and a backend (headless, SDL window, later the
// web). A backend pumps its events into Input, says how long the frame took, and presents.
#include <functional>

#include "engine/core/math.hpp"

namespace velora {

class Engine;

class Platform {
 public:
  virtual ~Platform() = default;

  // Starts a frame: fills the input state for it. False when the program should end
  // (window closed).
  virtual bool BeginFrame() = 0;
  // Seconds the frame covers: fixed in the headless backend, measured in the window.
  virtual float FrameDelta() = 0;
  // Ends a frame (draws and presents in a window backend).
  virtual void EndFrame() = 0;
  virtual Vec2 ScreenSize() const = 0;
  virtual bool headless() const = 0;
};

// Runs frames until the platform ends or `keepRunning` returns false (checked after each
// frame). Returns the number of frames run.
long RunFrames(Engine& engine, Platform& platform, const std::function<bool()>& keepRunning);

}  // namespace velora
