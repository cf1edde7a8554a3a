#pragma once
// What a player sees and hears when a won skin goes onto the vehicle: the skin-change sound,
// the registry's skin-change puff at the player in the team's colour, and a short camera shake.
namespace velora {

class SkinChangeFeedback {
 public:
  static constexpr float SHAKE_SECONDS = 0.4f;
  static constexpr float SHAKE_POSITION = 0.2f;
  static constexpr float SHAKE_ROTATION = 15.0f;

  // Plays all three; what the scene lacks (no player, camera or effect pool) is left out.
  static void Play();
  // Turns the game camera to the view of a skin change: the main menu's in the menu, else the
  // level complete screen's.
  static void FaceSkinChange();
  // Gives the camera back the framing of the game's state.
  static void FaceGameState();
};

}  // namespace velora
