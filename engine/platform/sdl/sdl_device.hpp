#pragma once
// The window's device services: addresses open in the system browser (SDL_OpenURL; in the
// page, a new browser tab), vibration through SDL's haptic API on the first haptic device (a
// phone's vibrator, a rumbling game pad; in the page, navigator.vibrate). The window installs
// it as the Device backend when it opens.
#include <memory>

#include "engine/platform/device.hpp"

namespace velora {

class SdlDevice : public Device::Backend {
 public:
  SdlDevice();
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  bool OpenUrl(const std::string& url) override;
  bool Vibrate(int milliseconds) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velora
