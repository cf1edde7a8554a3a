#pragma once
// Reads an animation state machine from content JSON:
//
//   { "name": "RollingWallSweep",
//     "parameters": [{"name": "Offset", "type": "Float", "default": 0}, {"name": "Move", "type": "Trigger"}],
//     "defaultState": "Sweep",                                  (optional: the first state)
//     "states": [
//       {"name": "Sweep", "speed": 1, "cycleOffset": "Offset",   (speed, cycleOffset optional)
//        "clip": {"duration": 6, "loop": true,
//                 "position": [{"time": 0, "value": [-8, 0, 0]}, {"time": 3, "value": [8, 0, 0]}],
//                 "rotation": [...Euler degrees...], "scale": [...], "color": [{"time": 0, "value": [1, 1, 1, 1]}],
//                 "events": [{"time": 3, "name": "Turn"}],
//                 "bones": {"armL": {"rotation": [...], "position": [...], "scale": [...]}}}}],
//     "transitions": [
//       {"from": "Wait", "to": "Slide", "conditions": [{"parameter": "Move", "mode": "If"}],
//        "exitTime": 1, "canTransitionToSelf": false,       (exitTime, canTransitionToSelf optional)
//        "duration": 0.15}] }                              (seconds of cross-fade; optional, 0 cuts)
//
// "from" may be "Any State". Condition modes: If, IfNot (bools and triggers), Greater, Less
// (floats and ints, with a "threshold"), Equals, NotEqual (ints, with a "threshold").
// Everything is checked: unknown keys, key times outside the clip or out of order, states,
// parameters and modes that do not fit; the first fault throws ContentError naming the
// file and the field ("content/anim/obstacles.json: field 'Items[1].states[0].clip.duration'
// should be above 0").
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/animator_controller.hpp"
#include "engine/storage/content_node.hpp"

namespace velora {

class AnimatorControllerReader {
 public:
  // `file` names the source in messages; `path` is where `value` sits in it ("Items[2]").
  static AnimatorController Read(const nlohmann::json& value, const std::string& file, const std::string& path = "");
  // The "name" of a controller description (checked like the rest).
  static std::string NameOf(const nlohmann::json& value, const std::string& file, const std::string& path = "");
};

}  // namespace velora
