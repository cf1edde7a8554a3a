#pragma once
// Short ways to build UI trees in code (overlays, tests) until screens come from content.
#include <functional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/ui/text_layout.hpp"

namespace velora {

class Canvas;
class RectTransform;
class Scene;
class UiButton;
class UiImage;
class UiText;

class UiFactory {
 public:
  // A root object with a Canvas and its RectTransform.
  static Canvas& CreateCanvas(Scene& scene, const std::string& name, int sortingOrder = 0);
  // A child object with a RectTransform, stretched over the parent until placed otherwise.
  static RectTransform& CreateRect(RectTransform& parent, const std::string& name);
  static UiImage& CreateImage(RectTransform& parent, const std::string& name, const Vec4& color);
  static UiText& CreateText(RectTransform& parent, const std::string& name, const std::string& text, float fontSize,
                            TextAnchor alignment = TextAnchor::MiddleCenter, const Vec4& color = Vec4(1.0f));
  // An image that is a button, with a centred caption.
  static UiButton& CreateButton(RectTransform& parent, const std::string& name, const Vec4& color,
                                const std::string& caption, float fontSize, std::function<void()> onClick);
};

}  // namespace velora
