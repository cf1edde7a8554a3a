#pragma once
// The UI's animation state machines ("content/ui/animations.json"): the screen open/close
// ("Screen": triggers "Open", "Close"), the full-screen fade ("GameFade": "OpenGame",
// "CloseGame"), the start hint ("StartHint": "Show", "Hide", bool "PulsateBool"), the
// currency display ("CurrencyDisplay": "HIDE"), the hand hint ("HintFinger": "Hide") and the
// gain label ("GainLabel": "Appear", "Disappear").
#include <memory>
#include <string_view>

namespace velora {

class AnimatorController;

class UiAnimations {
 public:
  static constexpr const char* FILE = "ui/animations.json";
  // The controller of that name; null (logged once for the file) when the file is bad or
  // lacks it: the UI then shows without animating.
  static std::shared_ptr<const AnimatorController> Get(std::string_view name);
};

}  // namespace velora
