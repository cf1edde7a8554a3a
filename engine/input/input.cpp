/*
 * Answers the game's axis and mouse button queries from the shared InputState. Axis names are
 * looked up on each call, and a name that isn't known gives 0 and one log entry.
 */
#include "engine/input/input.hpp"

#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace velora {
namespace {
std::optional<InputState::Axis> FindAxis(std::string_view name) {
  const auto axis = InputState::AxisFromName(name);
  if (!axis) {
    // Read every frame by whoever asks, so report each wrong name only once.
    static std::vector<std::string> reported;
    // The list is shared by GetAxis and GetAxisRaw, so a wrong name used with both is still logged
    // once.
    bool known = false;
    for (const auto& r : reported) known |= r == name;
    if (!known) {
      // Stored as a string of its own, since the caller's view may not outlive the call.
      reported.emplace_back(name);
      Log::Error("input axis \"" + std::string(name) + "\" is not set up (use \"Horizontal\" or \"Vertical\")");
    }
  }
  return axis;
}
}  // namespace

float Input::GetAxis(std::string_view axisName) {
  const auto axis = FindAxis(axisName);
  return axis ? state_.AxisValue(*axis) : 0.0f;
}

float Input::GetAxisRaw(std::string_view axisName) {
  const auto axis = FindAxis(axisName);
  return axis ? state_.AxisRaw(*axis) : 0.0f;
}

bool Input::GetMouseButton(int button) { return button == 0 && state_.PointerHeld(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && state_.PointerPressed(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && state_.PointerReleased(); }

}  // namespace velora
