#pragma once
// A stand-in level for the window until the game's own start-up is wired in: a camera over a
// lit checker ground, an open pipe with coloured blocks in it, a moving block with a trail,
// sparks, sky, fog and world curvature.
namespace velora {

class Scene;

class DemoScene {
 public:
  static void Build(Scene& scene);
};

}  // namespace velora
