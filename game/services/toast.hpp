#pragma once
// A short notice near the top of the screen that fades out by itself; it never takes the
// pointer. Counts real time.
#include <string>

#include "engine/scene/component.hpp"

namespace velora {

class CanvasGroup;
class Scene;

class Toast : public ComponentOf<Toast> {
 public:
  static constexpr int SORTING_ORDER = 960;
  static constexpr float DEFAULT_SECONDS = 2.5f;
  static constexpr float FADE_SECONDS = 0.4f;

  static Toast& Show(Scene& scene, const std::string& text, float seconds = DEFAULT_SECONDS);
  float remainingSeconds() const { return remaining_; }

 protected:
  void Update() override;

 private:
  CanvasGroup* group_ = nullptr;
  float remaining_ = 0.0f;
};

}  // namespace velora
