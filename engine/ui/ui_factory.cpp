/*
 * Builds UI objects by layering: images and texts start from CreateRect, and a button is an image
 * with a UiButton and, if it has a caption, a text child. The caller gets the component back to
 * place and adjust it further.
 */
#include "engine/ui/ui_factory.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace velora {

Canvas& UiFactory::CreateCanvas(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject& object = scene.CreateGameObject(name);
  object.AddComponent<RectTransform>().Stretch();
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

RectTransform& UiFactory::CreateRect(RectTransform& parent, const std::string& name) {
  // The new object joins the parent's own scene and hangs under its transform.
  GameObject& object = parent.scene().CreateGameObject(name, &parent.transform());
  return object.AddComponent<RectTransform>().Stretch();
}

// CreateRect has already put a RectTransform on the object, from which the image takes its rect.
UiImage& UiFactory::CreateImage(RectTransform& parent, const std::string& name, const Vec4& color) {
  UiImage& image = CreateRect(parent, name).gameObject().AddComponent<UiImage>();
  image.color = color;
  return image;
}

UiText& UiFactory::CreateText(RectTransform& parent, const std::string& name, const std::string& text,
                              float fontSize, TextAnchor alignment, const Vec4& color) {
  UiText& label = CreateRect(parent, name).gameObject().AddComponent<UiText>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.color = color;
  return label;
}

UiButton& UiFactory::CreateButton(RectTransform& parent, const std::string& name, const Vec4& color,
                                  const std::string& caption, float fontSize, std::function<void()> onClick) {
  UiImage& image = CreateImage(parent, name, color);
  UiButton& button = image.gameObject().AddComponent<UiButton>();
  button.onClick = std::move(onClick);
  // An empty caption creates no child object. The RectTransform can be dereferenced unchecked
  // because CreateImage went through CreateRect. As a child of the button, the caption passes its
  // hits up to it.
  if (!caption.empty()) CreateText(*image.gameObject().GetComponent<RectTransform>(), "Caption", caption, fontSize);
  return button;
}

}  // namespace velora
