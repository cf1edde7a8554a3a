#pragma once
// The keys held, as slots that light up: in the race (the key display, GameUI::keys), where a
// collected key flies from the track into its slot, and on the chest game's panels.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class GameObject;
class RectTransform;
class UiAnimator;

// One key slot: the lit key over the empty slot.
class KeyIndicator : public ComponentOf<KeyIndicator> {
 public:
  static const int ACTIVE_TRIGGER;
  static const int DISAPPEAR_TRIGGER;
  static const int INACTIVE_IDLE_TRIGGER;
  static const int COLLECT_TRIGGER;

  GameObject* active = nullptr;
  GameObject* inActive = nullptr;
  UiAnimator* animator = nullptr;

  // Builds a slot (empty frame and lit key) of `size` under `parent`.
  static KeyIndicator& Build(RectTransform& parent, const std::string& name, float size);

  void SetActive();
  void SetInactive();
  void SetInstaInactive(bool isActive);
  void Collect();
  bool lit() const;
};

class KeysUI : public ComponentOf<KeysUI> {
 public:
  static const int HIDE_TRIGGER;
  static const int SHOWN_STATE;
  static constexpr int SLOTS = 3;

  UiAnimator* animator = nullptr;
  std::vector<KeyIndicator*> keyIndicators;
  GameObject* animatedKeyObject = nullptr;
  RectTransform* flightLayer = nullptr;  // the canvas the flying key crosses

  static KeysUI* Current();
  // Builds the display (top left, under the settings margin) under the UI root.
  static KeysUI& Build(RectTransform& uiRoot);

  void Show();
  void Hide(bool useAnimation);
  void ShowKeys();
  // A key was collected at `startPosition` (world) for slot `keyID`: it flies from where the
  // game camera shows that point into the slot. Nothing while the display is off.
  void PlayKeyAddAnimation(const Vec3& startPosition, int keyID);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Where the game camera shows a world point, in the flight layer's own units from its lower
  // left corner (its lower middle when the point is behind the camera).
  Vec2 FlightLayerPoint(const Vec3& world) const;
  Sequence HideSequence();
  Sequence KeyFlightSequence(Vec2 start, int keyID);
};

}  // namespace velora
