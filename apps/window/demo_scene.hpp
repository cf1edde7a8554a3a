#pragma once
// A stand-in level for the window until the game's own start-up is wired in: a camera over a
// lit checker ground, an open pipe with coloured blocks in it, a moving block with a trail,
// sparks, under the sky, fog and world curvature of the render settings.
namespace velora {

class Scene;
struct RenderSettings;

class DemoScene {
 public:
  static void Build(Scene& scene, const RenderSettings& settings);
};

}  // namespace velora
