/*
 * Queues screenshot paths in one process-wide list; servicing reads the device's pixels once and
 * writes that same image to each queued path.
 */
#include "engine/render/screen_capture.hpp"

#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/render_device.hpp"

namespace velora {
namespace {
std::vector<std::string>& Requests() {
  static std::vector<std::string> requests;
  return requests;
}
}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path) { Requests().push_back(path); }

bool ScreenCapture::pending() { return !Requests().empty(); }

int ScreenCapture::ServicePending(RenderDevice& device) {
  if (Requests().empty()) return 0;
  std::vector<std::string> requests;
  // Swapping empties the queue before the read, so a failed read logs and drops these requests
  // rather than leaving them for the next call.
  requests.swap(Requests());
  Image image;
  if (!device.ReadPixels(image)) {
    for (const std::string& path : requests) Log::Error("ScreenCapture: no pixels to write to " + path);
    return 0;
  }
  int written = 0;
  // One path failing does not stop the others; it is just left out of the count.
  for (const std::string& path : requests)
    if (image.WritePng(path)) ++written;
  return written;
}

void ScreenCapture::DiscardPending(std::string_view reason) {
  for (const std::string& path : Requests()) Log::Error("ScreenCapture: " + path + " not written: " + std::string(reason));
  Requests().clear();
}

}  // namespace velora
