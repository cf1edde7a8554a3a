#pragma once
// Runs the UI once a frame, after the 3D frame is drawn: lays out every canvas for the screen,
// hands the pointer to the widget under it, then batches the trees into one draw list and
// draws it when there is a device (none headless: everything else still runs, and is tested;
// the headless runner's system does not even batch, as nothing would draw the list).
//
// Drawing order: canvases by ascending sortingOrder, each tree depth first with later
// siblings on top. The pointer goes to the topmost raycast target under it, then to the
// nearest button, input field or scroll view above that graphic.
#include <string>
#include <vector>

#include "engine/ui/ui_draw_list.hpp"

namespace velora {

class Canvas;
class Component;
class Engine;
class GameObject;
class InputState;
class Platform;
class Renderer;
class Scene;
class Transform;
class UiGraphic;
class UiInputField;
class UiRenderDevice;
class UiScrollView;
class UiSelectable;

class UiSystem {
 public:
  // Pixels the pointer must travel before a press on a scroll view becomes a drag.
  static constexpr float DRAG_THRESHOLD_PIXELS = 12.0f;
  // What a drawn frame spends at most on inking the game font's glyphs ahead of their use.
  static constexpr double INK_AHEAD_SECONDS = 0.004;

  // Whether a frame's walk batches the widgets into the draw list. A system that nothing draws
  // (the headless runner's) skips it: the layout, the pointer's targets and the buttons' tints
  // and press animations are the same either way. With a device the list is always built.
  enum class DrawList { Built, Skipped };

  explicit UiSystem(UiRenderDevice* device = nullptr, DrawList drawList = DrawList::Built);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The system of the running program (the last one made that still lives).
  static UiSystem* Current();

  // Runs Update for the engine's scene in every frame (drawn or not, so no press is missed)
  // and Draw as a render hook: install it after the 3D renderer so the UI lands on top.
  void Install(Engine& engine, const Platform& platform);
  // Update, then Draw.
  void Frame(Scene& scene, const Vec2& screenPixels, const InputState& input);
  // Lays the canvases out, hands the pointer to the widget under it, and batches the frame.
  void Update(Scene& scene, const Vec2& screenPixels, const InputState& input);
  // Hands the last Update's list to the device (none: nothing).
  void Draw();
  // The 3D renderer that draws the list's model widgets (UiModelView) in their place; none:
  // they take their place in the list but draw nothing.
  void SetModelRenderer(Renderer* renderer) { modelRenderer_ = renderer; }
  // Draws one model slot of the list through the model renderer (what the device's model pass
  // does; tests call it to see the 3D pass without a GL context).
  void DrawModel(const UiModelSlot& slot);
  // Draw calls of the last Draw (one per batch) and the CPU time of the last Update and Draw
  // (layout, pointer, batching and the device's submission), for frame reports.
  int drawCalls() const { return drawCalls_; }
  double cpuMilliseconds() const { return updateMilliseconds_ + drawMilliseconds_; }

  // The topmost raycast target under `pixels` (origin top-left), the scene laid out anew.
  UiGraphic* Raycast(Scene& scene, const Vec2& screenPixels, const Vec2& pixels);
  // Whether a press on `selectable` would reach it: it and every canvas group above allow it.
  static bool Reachable(const UiSelectable& selectable);

  // Empty every frame when the draw list is skipped.
  const UiDrawList& drawList() const { return drawList_; }
  UiInputField* focusedField() const { return focused_; }
  // A widget going away: a press or drag held on it ends without a click.
  void Forget(const Component* component);

 private:
  struct Hit {
    UiGraphic* graphic;
    Canvas* canvas;
    UiRect rect;
    UiRect clip;
  };
  struct Selectable {
    UiSelectable* selectable;
    bool reachable;
  };
  void UpdateFrame(Scene& scene, const Vec2& screenPixels, const InputState& input);
  void Collect(Scene& scene, const Vec2& screenPixels);
  void Walk(GameObject& object, Canvas& canvas, const UiRect& clip, float alpha, bool interactable, bool blocks);
  // Handles the frame's press, drag, release and typing; false when there was none (nothing ran).
  bool HandlePointer(const InputState& input);
  UiGraphic* HitAt(const Vec2& pixels) const;  // in what Collect gathered

  UiRenderDevice* device_;
  bool buildsDrawList_;
  Renderer* modelRenderer_ = nullptr;
  UiSystem* previous_;
  UiDrawList drawList_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> found_;  // scratch of Collect, kept warm
  std::vector<Hit> hits_;  // in drawing order
  std::vector<Selectable> selectables_;
  UiSelectable* pressed_ = nullptr;
  UiScrollView* scroll_ = nullptr;
  UiInputField* focused_ = nullptr;
  float dragScale_ = 1.0f;  // pixels per canvas unit of the dragged view's canvas
  Vec2 pressPosition_{0.0f};
  Vec2 lastPosition_{0.0f};
  bool dragging_ = false;
  float dragVelocity_ = 0.0f;  // canvas units per second of the drag under way
  Vec2 screen_{0.0f};
  int drawCalls_ = 0;
  int drawnFrames_ = 0;
  bool inkAhead_ = true;  // until the font has no glyph left to ink
  double updateMilliseconds_ = 0.0;
  double drawMilliseconds_ = 0.0;
};

}  // namespace velora
