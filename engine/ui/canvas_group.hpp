#pragma once
// Alpha and interactivity of everything under its object: alphas multiply down the tree,
// and one group that is not interactable (or does not block raycasts) switches that off for
// all beneath it.
#include "engine/scene/component.hpp"
#include "engine/ui/ui_family.hpp"

namespace velora {

class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  CanvasGroup() { AddFamilyMark(ui_family::GROUP); }

  float alpha = 1.0f;
  bool interactable = true;
  // False: the pointer passes through everything beneath to what lies behind.
  bool blocksRaycasts = true;
};

}  // namespace velora
