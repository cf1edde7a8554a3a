/*
 * Shows how many keys the save holds as a row of slots, and flies a newly collected key from the
 * track into its slot. The save's key count is the one source of truth: ShowKeys repaints the
 * slots from it, both when the display appears and when a flight lands. Build makes the slots and
 * animators, Start hands the display to the game UI, and Show and Hide then switch it. The flying
 * key is a child of the flight layer and not of the display, so it has to be hidden or destroyed
 * separately.
 */
#include "game/economy/keys_ui.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/economy_sound.hpp"
#include "game/economy/economy_random.hpp"
#include "game/ui/game_ui.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_theme.hpp"

namespace velora {
namespace {

// The display that woke last. OnDestroy clears it only while it still points to the dying one, so
// an old display going away cannot unset its successor.
KeysUI* current = nullptr;

// Eases 0 to 1 with no speed at either end: 0.25 gives about 0.16, 0.5 gives 0.5.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

const int KeyIndicator::ACTIVE_TRIGGER = Animator::StringToHash("Active");
// The hash comes from this exact spelling, so changing the string here alone would name a
// different trigger.
const int KeyIndicator::DISAPPEAR_TRIGGER = Animator::StringToHash("Dissapear");
const int KeyIndicator::INACTIVE_IDLE_TRIGGER = Animator::StringToHash("InactiveIdle");
const int KeyIndicator::COLLECT_TRIGGER = Animator::StringToHash("Collect");
const int KeysUI::HIDE_TRIGGER = Animator::StringToHash("Hide");
const int KeysUI::SHOWN_STATE = Animator::StringToHash("Shown");

KeyIndicator& KeyIndicator::Build(RectTransform& parent, const std::string& name, float size) {
  RectTransform& rect = ScreenWidgets::Rect(parent, name);
  rect.sizeDelta = Vec2(size);
  KeyIndicator& slot = rect.gameObject().AddComponent<KeyIndicator>();
  const UiTheme::Colors& colors = UiTheme::Get().colors;
  UiImage& frame = ScreenWidgets::Rounded(rect, "Empty", colors.barBack, size * 0.3f);
  ScreenWidgets::Icon(*frame.gameObject().GetComponent<RectTransform>(), "KeyShape", "key", Vec4(1.0f, 1.0f, 1.0f, 0.25f))
      .gameObject().GetComponent<RectTransform>()->Stretch(size * 0.12f);
  slot.inActive = &frame.gameObject();
  UiImage& key = ScreenWidgets::Icon(rect, "Key", "key", colors.keys);
  key.gameObject().GetComponent<RectTransform>()->Stretch(size * 0.08f);
  slot.active = &key.gameObject();
  // Unlit until SetActive or SetInstaInactive says otherwise.
  slot.active->SetActive(false);
  // The lit key ("Key") pops in and shrinks away; the slot punches as a key lands.
  slot.animator = &rect.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("KeySlot"));
  KeyIndicator* self = &slot;
  // The disappearing clip reports its end with this event, and only then is the lit key switched
  // off, so the shrinking stays visible.
  slot.animator->animator().AddEventListener([self](std::string_view name) {
    if (name == "KeyGone" && self->active) self->active->SetActive(false);
  });
  return slot;
}

void KeyIndicator::SetActive() {
  if (active) active->SetActive(true);
  Trigger(animator, ACTIVE_TRIGGER);
}

// With an animator the key stays on, and lit() stays true, until the KeyGone event arrives.
void KeyIndicator::SetInactive() {
  Trigger(animator, DISAPPEAR_TRIGGER);
  // Without a clip to take it away, the lit key goes at once.
  if (!animator && active) active->SetActive(false);
}

// Sets the slot to either state without a transition: true lights the key, false empties the slot.
// The empty frame stays on in both cases, since the lit key is drawn over it.
void KeyIndicator::SetInstaInactive(bool isActive) {
  if (active) active->SetActive(isActive);
  if (inActive) inActive->SetActive(true);
  if (!isActive) Trigger(animator, INACTIVE_IDLE_TRIGGER);
}

// Punches the slot and plays the sound, but does not light the key: the caller does that first, as
// KeyFlightSequence does through ShowKeys.
void KeyIndicator::Collect() {
  Trigger(animator, COLLECT_TRIGGER);
  EconomySound::Play(&Sounds::countChestKey);
}

bool KeyIndicator::lit() const { return active && active->activeSelf(); }

KeysUI* KeysUI::Current() { return current; }

KeysUI& KeysUI::Build(RectTransform& uiRoot) {
  const UiTheme& theme = UiTheme::Get();
  RectTransform& rect = ScreenWidgets::Pinned(uiRoot, "KeysUI", Vec2(1.0f, 1.0f), Vec2(3 * 110.0f, 110.0f),
                                              Vec2(-theme.safeArea.side, -theme.safeArea.top - 250.0f));
  KeysUI& keys = rect.gameObject().AddComponent<KeysUI>();
  for (int i = 0; i < SLOTS; ++i) {
    KeyIndicator& slot = KeyIndicator::Build(rect, "KeyIndicator" + std::to_string(i), 96.0f);
    // The slots start at 8, 118 and 228 within the 330 wide row.
    slot.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.0f, 0.5f), Vec2(96.0f), Vec2(8.0f + 110.0f * i, 0.0f));
    keys.keyIndicators.push_back(&slot);
  }
  keys.flightLayer = &uiRoot;
  rect.gameObject().AddComponent<CanvasGroup>();
  keys.animator = &rect.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("KeysDisplay"));
  return keys;
}

void KeysUI::Awake() { current = this; }
void KeysUI::OnDestroy() {
  if (current == this) current = nullptr;
}
void KeysUI::Start() {
  // The UI root shows and hides the key display: this one.
  if (GameUI* ui = The::gameUI) {
    if (ui->keys && ui->keys != &gameObject()) ui->keys->SetActive(false);
    // Replaces whatever display the game UI held, which was switched off just above so that two
    // rows never show together.
    ui->keys = &gameObject();
  }
  ShowKeys();
}

void KeysUI::Show() {
  gameObject().SetActive(true);
  // Back from a hiding clip's end, where it was left invisible.
  if (animator && animator->HasState(SHOWN_STATE)) {
    animator->animator().Play(SHOWN_STATE);
    // Applies the shown pose now, so the first frame is not drawn with the hidden one.
    animator->ApplyPose();
  }
  ShowKeys();
}

void KeysUI::Hide(bool useAnimation) {
  if (!useAnimation) {
    // A key in flight hangs under the flight layer, so switching off this object would leave it on
    // screen.
    if (animatedKeyObject) animatedKeyObject->SetActive(false);
    gameObject().SetActive(false);
    return;
  }
  if (!gameObject().activeInHierarchy()) return;
  Trigger(animator, HIDE_TRIGGER);
  StartSequence(HideSequence());
}

Sequence KeysUI::HideSequence() {
  // Leaves the hiding clip time to play before the object goes off.
  co_await WaitSeconds{0.15f};
  gameObject().SetActive(false);
}

// Lights the first slots up to the saved count: with 2 keys held, slots 0 and 1 are lit and slot 2
// is empty. A count above the number of slots lights them all.
void KeysUI::ShowKeys() {
  const int held = Var::gameSaveData().keyCount;
  for (size_t i = 0; i < keyIndicators.size(); ++i)
    if (keyIndicators[i]) keyIndicators[i]->SetInstaInactive(static_cast<int>(i) < held);
}

void KeysUI::PlayKeyAddAnimation(const Vec3& startPosition, int keyID) {
  if (!gameObject().activeInHierarchy() || !flightLayer) return;
  // The start point is worked out now, so camera movement during the flight's opening pause does
  // not shift it.
  StartSequence(KeyFlightSequence(FlightLayerPoint(startPosition), keyID));
}

Vec2 KeysUI::FlightLayerPoint(const Vec3& world) const {
  const UiRect area = flightLayer->rect();
  Vec2 viewport(0.5f, 0.38f);
  if (const Camera* camera = Camera::main()) {
    // The world is drawn bent away from the camera: the key was seen where the bend put it.
    const Vec3 point = camera->WorldToViewportPoint(camera->CurvedWorldPoint(world));
    if (point.z > 0.0f) viewport = Vec2(point.x, point.y);
  }
  // Viewport fractions become layer units: the fallback (0.5, 0.38) on a layer of 1000 by 2000
  // gives (500, 760).
  return Vec2(viewport.x * area.width, viewport.y * area.height);
}

Sequence KeysUI::KeyFlightSequence(Vec2 start, int keyID) {
  if (!flightLayer) co_return;
  UiImage& key = ScreenWidgets::Icon(*flightLayer, "FlyingKey", "key", UiTheme::Get().colors.keys);
  // The flying key must not catch taps meant for what lies under it.
  key.raycastTarget = false;
  animatedKeyObject = &key.gameObject();
  RectTransform& rect = *key.gameObject().GetComponent<RectTransform>();
  // Pinned to the lower left corner, the origin FlightLayerPoint measures from.
  rect.Pin(Vec2(0.0f), Vec2(110.0f));
  rect.pivot = Vec2(0.5f);  // the key's middle follows the path
  rect.anchoredPosition = start;
  co_await WaitSeconds{0.5f};
  // An ID outside the row goes to the nearest slot: with three slots, 5 flies to slot 2.
  const size_t slot = static_cast<size_t>(std::clamp(keyID, 0, static_cast<int>(keyIndicators.size()) - 1));
  KeyIndicator* target = keyIndicators.empty() ? nullptr : keyIndicators[slot];
  const UiRect goal = target ? target->gameObject().GetComponent<RectTransform>()->rect() : UiRect{};
  const UiRect area = flightLayer->rect();
  // The middle of the slot, measured from the layer's own corner like the start point.
  const Vec2 to(goal.x - area.x + 0.5f * goal.width, goal.y - area.y + 0.5f * goal.height);
  Random& random = EconomyRandom::Get();
  const float duration = random.Range(0.6f, 0.7f);
  // The path bows to the right from the left half of the screen and to the left from the right
  // half, so it swings toward the middle.
  const float side = start.x <= 0.5f * area.width ? 1.0f : -1.0f;
  const float width = random.Range(150.0f, 250.0f);
  for (float t = 0.0f; t < 1.0f;) {
    t = std::min(1.0f, t + Time::deltaTime() / duration);
    // The sine is 0 at both ends of the flight, so the sideways bow leaves the start and the
    // landing point untouched.
    rect.anchoredPosition = start + (to - start) * Smooth(t) + Vec2(side * width * std::sin(3.14159265f * t), 0.0f);
    co_await WaitFrame{};
  }
  key.gameObject().scene().Destroy(&key.gameObject());
  animatedKeyObject = nullptr;
  // Repaints from the save before the punch, so the landing slot lights only if the key has been
  // counted there by now.
  ShowKeys();
  if (target) target->Collect();
}

}  // namespace velora
