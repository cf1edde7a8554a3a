#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_family.hpp"
#include "engine/ui/ui_input_field.hpp"
#include "engine/ui/ui_model_view.hpp"
#include "engine/ui/ui_render_device.hpp"
#include "engine/ui/ui_scroll_view.hpp"
#include "engine/ui/ui_selectable.hpp"
#include "engine/ui/ui_slider.hpp"

namespace velora {
namespace {
UiSystem* current = nullptr;

bool IsRootCanvas(const Canvas& canvas) {
  const Transform* parent = canvas.transform().parent();
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

template <class T>
T* Nearest(const GameObject& from) {
  for (const Transform* t = &from.transform(); t; t = t->parent()) {
    if (T* found = t->gameObject().GetComponent<T>(); found && found->enabled()) return found;
  }
  return nullptr;
}
}  // namespace

UiSystem::UiSystem(UiRenderDevice* device, DrawList drawList)
    : device_(device), buildsDrawList_(device || drawList == DrawList::Built), previous_(current) {
  current = this;
}

UiSystem::~UiSystem() {
  if (current == this) current = previous_;
}

UiSystem* UiSystem::Current() { return current; }

void UiSystem::Install(Engine& engine, const Platform& platform) {
  engine.AddFrameHook([this, &engine, &platform] { Update(engine.scene(), platform.ScreenSize(), Input::State()); });
  engine.AddRenderHook([this] { Draw(); });
}

void UiSystem::Frame(Scene& scene, const Vec2& screenPixels, const InputState& input) {
  Update(scene, screenPixels, input);
  Draw();
}

namespace {
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

void UiSystem::Draw() {
  drawCalls_ = 0;
  drawMilliseconds_ = 0.0;
  if (!device_) return;
  const auto start = std::chrono::steady_clock::now();
  // Glyphs no text has shown yet are inked a few a frame from the second drawn frame on (the
  // first is the loading screen's, which should come at once), so a later screen's first
  // frame does not wait for its letters.
  if (drawnFrames_++ > 0 && inkAhead_)
    if (const std::shared_ptr<Font> font = Font::Default()) inkAhead_ = font->InkAhead(INK_AHEAD_SECONDS);
  UiRenderDevice::ModelPass models;
  if (modelRenderer_) models = [this](const UiModelSlot& slot) { DrawModel(slot); };
  device_->Draw(drawList_, static_cast<int>(screen_.x), static_cast<int>(screen_.y), models);
  drawCalls_ = static_cast<int>(drawList_.batches().size() - drawList_.models().size());
  drawMilliseconds_ = MillisecondsSince(start);
}

void UiSystem::DrawModel(const UiModelSlot& slot) {
  if (!modelRenderer_ || !slot.view) return;
  // Slots are in pixels from the top-left; GL's viewports from the bottom-left.
  const auto toGl = [this](const UiRect& r) {
    const int x = static_cast<int>(std::floor(r.x));
    const int top = static_cast<int>(std::floor(r.y));
    const int right = static_cast<int>(std::ceil(r.x + r.width));
    const int bottom = static_cast<int>(std::ceil(r.y + r.height));
    return PixelRect{x, static_cast<int>(screen_.y) - bottom, right - x, bottom - top};
  };
  modelRenderer_->RenderModel(slot.view->gameObject(), slot.view->ShotFor(slot.alpha), toGl(slot.pixels), toGl(slot.clip));
}

void UiSystem::Update(Scene& scene, const Vec2& screenPixels, const InputState& input) {
  const auto start = std::chrono::steady_clock::now();
  UpdateFrame(scene, screenPixels, input);
  updateMilliseconds_ = MillisecondsSince(start);
}

void UiSystem::UpdateFrame(Scene& scene, const Vec2& screenPixels, const InputState& input) {
  screen_ = screenPixels;
  Collect(scene, screenPixels);
  // Handlers may have switched widgets on or off, or moved content: draw what they left. A
  // frame without a press, a release, a drag or typing ran none, and the first walk stands.
  if (HandlePointer(input)) Collect(scene, screenPixels);
  const float dt = Time::unscaledDeltaTime();
  for (const Selectable& s : selectables_) {
    const bool held = s.selectable == pressed_ && input.PointerHeld();
    s.selectable->RefreshTint(s.reachable, s.selectable == pressed_);
    s.selectable->AnimatePress(held && s.reachable, dt);
  }
  if (focused_) focused_->RefreshDisplay();
}

void UiSystem::Collect(Scene& scene, const Vec2& screenPixels) {
  drawList_.Clear();
  hits_.clear();
  selectables_.clear();
  canvases_.clear();
  const Camera* camera = Camera::main();
  // The scene's active canvases in the order of its objects, as a search of the scene finds them.
  InstanceList<Canvas>::ForEachInstance([&](Canvas& canvas) {
    if (!canvas.attached() || !canvas.enabled()) return;
    const GameObject& object = canvas.gameObject();
    if (&object.scene() == &scene && object.activeInHierarchy() && !object.isDestroyed()) found_.push_back(&canvas);
  });
  std::stable_sort(found_.begin(), found_.end(), [](const Canvas* a, const Canvas* b) {
    return a->gameObject().sceneOrder() < b->gameObject().sceneOrder();
  });
  for (Canvas* canvas : found_) {
    if (!IsRootCanvas(*canvas)) continue;
    canvas->Layout(screenPixels, camera);
    if (canvas->visible()) canvases_.push_back(canvas);
  }
  found_.clear();
  // World canvases lie under the overlays, the farther ones under the nearer.
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->worldSpace() != b->worldSpace()) return a->worldSpace();
    if (a->worldSpace()) return a->depth() > b->depth();
    return a->sortingOrder < b->sortingOrder;
  });
  for (Canvas* canvas : canvases_) {
    drawList_.SetCanvas(canvas->scaleFactor(), canvas->screenSize().y);
    const UiRect screen{0.0f, 0.0f, canvas->size().x, canvas->size().y};
    Walk(canvas->gameObject(), *canvas, screen, 1.0f, true, true);
  }
}

void UiSystem::Walk(GameObject& object, Canvas& canvas, const UiRect& clip, float alpha, bool interactable,
                    bool blocks) {
  if (!object.activeInHierarchy()) return;
  // The object's group, rect and scroll view as GetComponent finds them (the first that is not
  // destroyed), told apart by the UI's family marks: this walk visits every widget each frame.
  const CanvasGroup* group = nullptr;
  const RectTransform* rt = nullptr;
  bool clips = false;
  std::uint32_t marks = 0;
  for (const auto& component : object.components()) {
    const std::uint32_t mark = component->familyMarks();
    marks |= mark;
    if (mark == 0 || !component->attached()) continue;
    if ((mark & ui_family::GROUP) && !group) group = static_cast<const CanvasGroup*>(component.get());
    if ((mark & ui_family::RECT) && !rt) rt = static_cast<const RectTransform*>(component.get());
    if (mark & ui_family::SCROLL) clips = true;
  }
  if (group && group->enabled()) {
    alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    interactable = interactable && group->interactable;
    blocks = blocks && group->blocksRaycasts;
  }
  const UiRect rect = rt ? rt->rect() : clip;
  if (marks & (ui_family::GRAPHIC | ui_family::SELECTABLE)) {
    for (const auto& component : object.components()) {
      const std::uint32_t mark = component->familyMarks();
      if ((mark & ui_family::GRAPHIC) && component->enabled()) {
        auto* graphic = static_cast<UiGraphic*>(component.get());
        const Vec4 color = graphic->color * graphic->tint * Vec4(1.0f, 1.0f, 1.0f, alpha);
        graphic->layoutScale = rt ? rt->laidOutScale() : 1.0f;
        if (buildsDrawList_) graphic->Populate(drawList_, rect, color, clip);
        if (graphic->raycastTarget && blocks) hits_.push_back(Hit{graphic, &canvas, rect, clip});
      } else if ((mark & ui_family::SELECTABLE) && component->enabled()) {
        auto* selectable = static_cast<UiSelectable*>(component.get());
        selectables_.push_back(Selectable{selectable, interactable && selectable->interactable});
      }
    }
  }
  const UiRect childClip = clips ? UiRect::Intersect(clip, rect) : clip;
  for (Transform* child : object.transform().children())
    Walk(child->gameObject(), canvas, childClip, alpha, interactable, blocks);
}

UiGraphic* UiSystem::Raycast(Scene& scene, const Vec2& screenPixels, const Vec2& pixels) {
  Collect(scene, screenPixels);
  return HitAt(pixels);
}

UiGraphic* UiSystem::HitAt(const Vec2& pixels) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    const Vec2 p = it->canvas->ScreenToCanvas(pixels);
    if (it->rect.Contains(p) && it->clip.Contains(p)) return it->graphic;
  }
  return nullptr;
}

bool UiSystem::Reachable(const UiSelectable& selectable) {
  if (!selectable.interactable || !selectable.isActiveAndEnabled()) return false;
  for (const Transform* t = &selectable.transform(); t; t = t->parent()) {
    const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
    if (group && group->enabled() && (!group->interactable || !group->blocksRaycasts)) return false;
  }
  return true;
}

void UiSystem::Forget(const Component* component) {
  if (pressed_ == component) pressed_ = nullptr;
  if (scroll_ == component) {
    scroll_ = nullptr;
    dragging_ = false;
  }
  // A field hidden or gone mid-edit (its screen closed) ends the edit: what was typed is
  // handed on, and the keyboard goes.
  if (focused_ == component) {
    UiInputField* field = focused_;
    focused_ = nullptr;
    field->EndEdit();
    Input::State().SetTextInputWanted(false);
    Input::State().SetEditedText({});
  }
}

bool UiSystem::HandlePointer(const InputState& input) {
  const bool handled = input.PointerPressed() || input.PointerReleased() ||
                       (scroll_ && input.PointerHeld()) || (focused_ && !input.typedText().empty()) ||
                       (input.PointerHeld() && dynamic_cast<UiSlider*>(pressed_));
  if (!handled) return false;
  const Vec2 position = input.pointerPosition();
  if (input.PointerPressed()) {
    UiGraphic* hit = HitAt(position);
    UiSelectable* target = hit ? Nearest<UiSelectable>(hit->gameObject()) : nullptr;
    pressed_ = target && Reachable(*target) ? target : nullptr;
    scroll_ = hit ? Nearest<UiScrollView>(hit->gameObject()) : nullptr;
    if (scroll_) {
      scroll_->StopGlide();
      const Canvas* canvas = scroll_->gameObject().GetComponentInParent<Canvas>();
      dragScale_ = canvas ? canvas->scaleFactor() : 1.0f;
    }
    pressPosition_ = lastPosition_ = position;
    dragging_ = false;
    // Pressing anywhere but the field being edited ends the edit.
    if (focused_ && focused_ != pressed_) {
      UiInputField* field = focused_;
      focused_ = nullptr;
      field->EndEdit();
    }
  }
  // A slider follows the finger from the press on, wherever it goes, until it lets go.
  if (auto* slider = dynamic_cast<UiSlider*>(pressed_); slider && (input.PointerHeld() || input.PointerReleased())) {
    const RectTransform* rect = slider->gameObject().GetComponent<RectTransform>();
    const Canvas* canvas = slider->gameObject().GetComponentInParent<Canvas>();
    if (rect && canvas && rect->rect().width > 0.0f) {
      const Vec2 point = canvas->ScreenToCanvas(position);
      slider->DragTo((point.x - rect->rect().xMin()) / rect->rect().width);
    }
    if (input.PointerReleased()) {
      pressed_ = nullptr;
      slider->EndDrag();
    }
  }
  if (scroll_ && (input.PointerHeld() || input.PointerReleased())) {
    if (!dragging_ && glm::distance(position, pressPosition_) > DRAG_THRESHOLD_PIXELS) {
      dragging_ = true;
      pressed_ = nullptr;  // a drag is not a click
      dragVelocity_ = 0.0f;
      scroll_->BeginDrag();
    }
    // Pixels grow downward and the canvas upward: dragging up moves the content up. The
    // content follows from the press on, the threshold included.
    if (dragging_) {
      const float moved = (lastPosition_.y - position.y) / dragScale_;
      scroll_->ScrollBy(moved);
      // The drag's speed, smoothed over the last frames, is what the content glides on with.
      const float dt = Time::unscaledDeltaTime();
      if (dt > 0.0f) dragVelocity_ = 0.6f * dragVelocity_ + 0.4f * moved / dt;
      lastPosition_ = position;
      if (input.PointerReleased()) scroll_->EndDrag(dragVelocity_);
    }
  }
  if (input.PointerReleased()) {
    UiSelectable* clicked = pressed_;
    pressed_ = nullptr;
    scroll_ = nullptr;
    dragging_ = false;
    if (clicked) {
      UiGraphic* hit = HitAt(position);
      if (hit && Nearest<UiSelectable>(hit->gameObject()) == clicked && Reachable(*clicked)) {
        if (auto* field = dynamic_cast<UiInputField*>(clicked)) focused_ = field;
        clicked->OnPointerClick();
      }
    }
  }
  if (focused_ && !input.typedText().empty()) {
    UiInputField* field = focused_;
    field->Type(input.typedText());
    if (!field->focused()) focused_ = nullptr;
  }
  // The platform's keyboard comes up while a field is being edited, with the field's text.
  Input::State().SetTextInputWanted(focused_ != nullptr);
  Input::State().SetEditedText(focused_ ? std::string_view(focused_->text) : std::string_view());
  return true;
}

}  // namespace velora
