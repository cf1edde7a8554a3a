#pragma once
// The narrow seam between the engine's frame and a backend (headless, SDL window, later the
// web). A backend pumps its events into Input, says how long the frame took, and presents.
#include <functional>
#include <utility>

#include "engine/core/math.hpp"

namespace velora {

class Engine;
class InputState;

class Platform {
 public:
  // Writes a frame's input as a person's hand would (a bot's finger and keys). Called with
  // the frame's seconds after the backend's own events and before the frame's edges and
  // axes settle, so the game cannot tell it from a touch or a key.
  using InputFeeder = std::function<void(InputState& input, float frameSeconds)>;

  virtual ~Platform() = default;

  // Replaces the feeder; an empty one feeds nothing.
  void SetInputFeeder(InputFeeder feeder) { feeder_ = std::move(feeder); }

  // Starts a frame: fills the input state for it. False when the program should end
  // (window closed).
  virtual bool BeginFrame() = 0;
  // Seconds the frame covers: fixed in the headless backend, measured in the window.
  virtual float FrameDelta() = 0;
  // Ends a frame (draws and presents in a window backend).
  virtual void EndFrame() = 0;
  virtual Vec2 ScreenSize() const = 0;
  virtual bool headless() const = 0;

 protected:
  // Backends call this inside BeginFrame, between their events and InputState::EndEvents.
  void FeedInput(InputState& input, float frameSeconds) const {
    if (feeder_) feeder_(input, frameSeconds);
  }

 private:
  InputFeeder feeder_;
};

// Runs frames until the platform ends, `keepRunning` returns false or the game asked to quit
// (checked after each frame). Returns the number of frames run.
long RunFrames(Engine& engine, Platform& platform, const std::function<bool()>& keepRunning);

}  // namespace velora
