/*
 * Drives the engine one frame at a time between the platform's BeginFrame and EndFrame.
 */
#include "engine/platform/platform.hpp"

#include "engine/core/application.hpp"
#include "engine/scene/engine.hpp"

namespace velora {

long RunFrames(Engine& engine, Platform& platform, const std::function<bool()>& keepRunning) {
  long frames = 0;
  while (platform.BeginFrame()) {
    engine.Frame(platform.FrameDelta());
    platform.EndFrame();
    ++frames;
    // Checked after EndFrame, so the stopping frame is completed and counted.
    if (keepRunning && !keepRunning()) break;
    if (Application::quitRequested()) break;
  }
  return frames;
}

}  // namespace velora
