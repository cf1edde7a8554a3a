#pragma once
// A list of timed animation steps a screen plays on open or close instead of its own "Open"
// and "Close" triggers: each step waits its delay (game time), switches its animator's object
// on and fires the trigger, then calls its end actions.
#include <functional>
#include <string>
#include <vector>

#include "engine/sequence/sequence.hpp"

namespace velora {

class UiAnimator;

struct AnimationSequenceData {
  UiAnimator* animator = nullptr;  // optional
  std::string trigger;
  std::vector<std::function<void()>> endAction;
  float delay = 0.0f;  // seconds before this step
};

class AnimationSequence {
 public:
  bool turnOffObjectsAtStart = true;
  std::vector<AnimationSequenceData> sequenceDatas;

  // The sequence of the steps; the caller runs it on its own object.
  Sequence StartAnimation() const;
};

}  // namespace velora
