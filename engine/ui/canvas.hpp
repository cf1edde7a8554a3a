#pragma once
// The root of a UI tree. Everything under it is laid out in canvas units: the screen scaled
// so that the reference resolution (a portrait phone by default) fits, by a blend of the
// width and height ratios. Canvases draw in ascending sortingOrder, later ones on top.
//
// A world canvas is instead a flat panel standing in the 3D world at its object's position and
// facing the camera (a label over a racer): its root RectTransform's sizeDelta is its size in
// canvas units of worldScale world units each, and its pivot sits where the camera draws the
// object's position (the world's curvature bend included). It shrinks with distance like the
// world around it, is not drawn behind the camera, and draws under every overlay canvas,
// farther world canvases first.
#include "engine/core/instance_list.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/ui_rect.hpp"

namespace velora {

class Camera;

// Every live canvas is in InstanceList<Canvas> (templates' too), which the UI walks
// each frame instead of searching the scene's objects.
class Canvas : public ComponentOf<Canvas>, public InstanceList<Canvas> {
 public:
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 1920.0f;

  Vec2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  // 0 scales by the width ratio, 1 by the height ratio, between them a geometric blend.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  float worldScale = 0.01f;  // world units per canvas unit of a world canvas
  // A world canvas close to the camera is drawn no larger than this many pixels per canvas
  // unit (0: no limit), so that a label next to the camera does not cover the view.
  float maxWorldScaleFactor = 0.0f;

  // Pixels per canvas unit for a screen of `screenPixels` (an overlay canvas).
  float ScaleFor(const Vec2& screenPixels) const;
  // Lays out every active RectTransform under the canvas for that screen; a world canvas as
  // `camera` sees it (none: not visible).
  void Layout(const Vec2& screenPixels, const Camera* camera = nullptr);

  bool worldSpace() const { return renderMode == RenderMode::WorldSpace; }
  // As of the last layout: false for a world canvas behind the camera or without one.
  bool visible() const { return visible_; }
  // As of the last layout: a world canvas's distance in front of the camera.
  float depth() const { return depth_; }

  // As of the last layout.
  float scaleFactor() const { return scale_; }
  Vec2 size() const { return size_; }  // canvas units
  Vec2 screenSize() const { return screen_; }
  // Pointer pixels (origin top-left) to canvas units (origin bottom-left), and back.
  Vec2 ScreenToCanvas(const Vec2& pixels) const;
  Vec2 CanvasToScreen(const Vec2& point) const;

 private:
  float scale_ = 1.0f;
  Vec2 size_{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  Vec2 screen_{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  bool visible_ = true;
  float depth_ = 0.0f;
};

}  // namespace velora
