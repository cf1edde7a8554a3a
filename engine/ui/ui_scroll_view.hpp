#pragma once
// A vertical scroll view: its own rect is the viewport, which clips everything under it;
// dragging the pointer moves `content` up and down within the range where the content still
// covers the viewport. A press that becomes a drag clicks nothing. Let go while moving, the
// content glides on with the drag's speed and slows down (inertia), stopping at either end.
#include "engine/scene/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_family.hpp"

namespace velora {

class RectTransform;

class UiScrollView : public ComponentOf<UiScrollView> {
 public:
  UiScrollView() { AddFamilyMark(ui_family::SCROLL); }

  RectTransform* content = nullptr;
  bool inertia = true;
  // The share of its speed a gliding content keeps after one second.
  float decelerationRate = 0.135f;
  static constexpr float STOP_SPEED = 1.0f;  // canvas units per second

  // Canvas units per second (positive: up), as the content glides after a drag.
  float velocity() const { return velocity_; }
  // The UI system: a drag holds the content; its release hands over the drag's speed.
  void BeginDrag() {
    dragging_ = true;
    velocity_ = 0.0f;
  }
  void EndDrag(float releaseVelocity) {
    dragging_ = false;
    velocity_ = inertia ? releaseVelocity : 0.0f;
  }
  // A finger coming down on the content holds it still.
  void StopGlide() { velocity_ = 0.0f; }
  // One frame of gliding, `dt` real seconds.
  void Glide(float dt);

  // How far the content can move up from its top position (0 when it fits).
  float ScrollRange() const;
  // 1 at the top, 0 at the bottom (Unity's convention); 1 when the content fits.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  // Moves the content by `canvasUnits` (positive: up, showing what is below), clamped.
  void ScrollBy(float canvasUnits);

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float Offset() const;
  float velocity_ = 0.0f;
  bool dragging_ = false;
};

}  // namespace velora
