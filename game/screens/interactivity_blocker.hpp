#pragma once
// A full-screen overlay over every screen: while its object is active it takes every press,
// so nothing beneath can be tapped (a reward being granted, an ad loading). Its text says why.
#include <string>

#include "engine/scene/component.hpp"

namespace velora {

class UiImage;
class UiText;

class InteractivityBlocker : public ComponentOf<InteractivityBlocker> {
 public:
  UiText* blockerText = nullptr;
  UiImage* blockerImage = nullptr;

  // Switches the blocker on with that text and the image's alpha at `blockerOpacity` (its
  // red, green and blue kept).
  void Show(const std::string& text, float blockerOpacity);
  void Hide();
};

}  // namespace velora
