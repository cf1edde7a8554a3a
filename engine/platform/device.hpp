#pragma once
// What the phone offers besides its screen and keys: opening a web address outside the game
// (the social pages, the store page) and vibrating. A backend supplies them: the window's SDL
// (the system browser, a haptic device where one is attached), the page's browser
// (window.open, navigator.vibrate). Without one, as in headless runs and tests, each request
// is logged and goes no further.
//
// Only http and https addresses are opened: an address comes from deployment settings, so a
// bad one ("file:", a command) is refused and logged rather than handed to the system.
#include <memory>
#include <string>

namespace velora {

class Device {
 public:
  class Backend {
   public:
    virtual ~Backend() = default;
    // The address in the system browser; false when the system refused it.
    virtual bool OpenUrl(const std::string& url) = 0;
    // One vibration of that length; false when there is nothing to vibrate.
    virtual bool Vibrate(int milliseconds) = 0;
  };

  // nullptr: back to logging only.
  static void SetBackend(std::unique_ptr<Backend> backend);
  static bool HasBackend();

  // True when the address was handed to the backend and it took it.
  static bool OpenUrl(const std::string& url);
  // Ignored for lengths not above 0.
  static void Vibrate(int milliseconds);

  // An absolute http(s) address with a host and no spaces or control characters.
  static bool IsWebAddress(const std::string& url);

  // What was asked for, read by tests and the headless runner's log.
  struct Record {
    int urlsOpened = 0;     // accepted addresses (handed on or logged)
    int urlsRefused = 0;
    std::string lastUrl;
    int vibrations = 0;      // asked for
    int vibrationsDone = 0;  // a backend vibrated
    int lastVibrationMs = 0;
  };
  static const Record& record();
  static void ResetRecord();
};

}  // namespace velora
