#pragma once
// The full-screen fades of the loading screen and the game scene: "OpenGame" as a scene comes
// up, "CloseGame" before it goes. The game camera moves with them: in from above behind the open
// fade, up and away behind the close fade. Where no game camera is (the loading scene), only
// the fade plays; where no fade animator is (until the UI root is in the scene), only the
// camera moves.
namespace velora {

class Animator;

struct GameFade {
  static constexpr const char* OPEN_GAME = "OpenGame";
  static constexpr const char* CLOSE_GAME = "CloseGame";

  static void PlayOpen(Animator* fadeAnimator);
  static void PlayClose(Animator* fadeAnimator);
};

}  // namespace velora
