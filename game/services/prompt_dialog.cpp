/*
 * Builds a modal dialog in code on a canvas of its own and turns one button press into one
 * callback. Open creates the shade, panel, texts and buttons; each button's handler leads to
 * Choose, which hides and destroys the dialog before running the chosen callback.
 */
#include "game/services/prompt_dialog.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace velora {

PromptDialog& PromptDialog::Open(Scene& scene, const std::string& name, const std::string& title,
                                 const std::string& message, const Choice& first, const Choice& second) {
  Canvas& canvas = UiFactory::CreateCanvas(scene, name, SORTING_ORDER);
  scene.DontDestroyOnLoad(canvas.gameObject());
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  PromptDialog& dialog = canvas.gameObject().AddComponent<PromptDialog>();
  UiFactory::CreateImage(root, "Shade", Vec4(0.0f, 0.0f, 0.0f, 0.55f));
  UiImage& panel = UiFactory::CreateImage(root, "Panel", Vec4(0.96f, 0.95f, 0.92f, 1.0f));
  RectTransform& p = *panel.gameObject().GetComponent<RectTransform>();
  p.Pin(Vec2(0.5f), Vec2(860, 620));
  UiFactory::CreateText(p, "Title", title, 68.0f, TextAnchor::MiddleCenter, Vec4(0.16f, 0.2f, 0.34f, 1.0f))
      .gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 1.0f), Vec2(780, 130), Vec2(0, -40));
  UiFactory::CreateText(p, "Message", message, 44.0f, TextAnchor::MiddleCenter, Vec4(0.2f, 0.2f, 0.25f, 1.0f))
      .gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f), Vec2(760, 240), Vec2(0, 20));

  // An empty second caption means a single button: it is 500 wide and centred, and secondButton
  // stays null.
  const bool two = !second.caption.empty();
  const auto place = [&](const Choice& choice, const char* objectName, const Vec4& color, float x) {
    // The handler keeps its own copy of the callback, since the Choice passed to Open may be gone
    // when the button is pressed.
    UiButton& b = UiFactory::CreateButton(p, objectName, color, choice.caption, 50.0f,
                                          [&dialog, onChosen = choice.onChosen] { dialog.Choose(onChosen); });
    b.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 0.0f), Vec2(two ? 340 : 500, 120), Vec2(x, 60));
    return &b;
  };
  // With two buttons the centres lie 380 apart (-190 and 190) and each is 340 wide, which leaves a
  // gap of 40.
  dialog.firstButton = place(first, "First", Vec4(1.0f, 0.72f, 0.2f, 1.0f), two ? -190.0f : 0.0f);
  if (two) dialog.secondButton = place(second, "Second", Vec4(0.75f, 0.77f, 0.82f, 1.0f), 190.0f);
  return dialog;
}

void PromptDialog::Choose(const std::function<void()>& onChosen) {
  // Only the first press counts, and the flag is set before the callback runs, so a press during
  // it does nothing.
  if (answered_) return;
  answered_ = true;
  gameObject().SetActive(false);
  scene().Destroy(&gameObject());
  if (onChosen) onChosen();
}

}  // namespace velora
