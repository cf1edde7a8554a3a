/*
 * Gives the code that animates riders ready-made ids, so that setting a parameter needs no string
 * hashing at each call.
 */
#pragma once
// The riders' animation parameters, by the names their state machine (content/anim/rider.json)
// defines, turned into ids once.
#include "engine/anim/animator.hpp"

namespace velora {

// The hash is taken from the text alone, with no state machine at hand to check it against, so a
// name here must stay spelt as the state machine spells it.
struct RiderParameters {
  static inline const int POSTURE_ID = Animator::StringToHash("PostureId");
  static inline const int CYCLE_OFFSET = Animator::StringToHash("CycleOffset");
  static inline const int TURN_AMOUNT = Animator::StringToHash("TurnAmount");
  static inline const int SPEED_Z = Animator::StringToHash("SpeedZ");
  static inline const int FLAILING = Animator::StringToHash("Flailing");
  static inline const int FLIPPING = Animator::StringToHash("Flipping");
  static inline const int START_MOVING = Animator::StringToHash("StartMoving");
  static inline const int LANDING = Animator::StringToHash("Landing");
  static inline const int WIN = Animator::StringToHash("Win");
  static inline const int LOSE = Animator::StringToHash("Lose");
  static inline const int EMOTE_ID = Animator::StringToHash("EmoteId");
  static inline const int GRAB_THROW = Animator::StringToHash("GrabThrow");
};

}  // namespace velora
