#pragma once
// Pictures through a camera of one's choosing, at a size of one's choosing, apart from what
// the screen shows: the renderer the program installed draws them into an off-screen target.
// Where no renderer is installed (headless runs) or the device has no off-screen targets, a
// capture fails with a reason.
#include <string>

#include "engine/render/image.hpp"

namespace velora {

class Camera;
class Renderer;
class Scene;

class CameraCapture {
 public:
  // The renderer (and the scene it draws) that captures go through; Renderer::Install sets it.
  static void Use(Renderer* renderer, Scene* scene);
  // Forgets `renderer` when it is the one in use (it is going away).
  static void Forget(const Renderer* renderer);
  static bool available();

  // `camera`'s view at width x height, with `additional` drawn over it when given. False with
  // `error` set when there is nothing to capture with or the picture could not be made.
  static bool Capture(Camera& camera, Camera* additional, int width, int height, Image& out, std::string& error);
};

}  // namespace velora
