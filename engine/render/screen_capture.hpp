#pragma once
// Pictures of the screen. A request is served at the end of the frame it was made in, once
// everything (scene and UI) is drawn and before the frame is presented.
#include <string>
#include <string_view>

namespace velora {

class RenderDevice;

class ScreenCapture {
 public:
  // Writes the current frame to `path` as a PNG when the frame ends.
  static void CaptureScreenshot(const std::string& path);
  static bool pending();

  // Backend side, after the last draw of a frame: writes every pending request from the
  // device's pixels. Returns how many files were written; failures are logged.
  static int ServicePending(RenderDevice& device);
  // Backends without pixels drop the requests with a logged reason.
  static void DiscardPending(std::string_view reason);
};

}  // namespace velora
