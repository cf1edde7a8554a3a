/*
 * Keeps one renderer and scene pair for the whole program and hands each capture to it, once both
 * are set and the size has pixels.
 */
#include "engine/render/camera_capture.hpp"

#include "engine/render/renderer.hpp"

namespace velora {
namespace {
// Not owned here: Forget must run before the renderer is destroyed, or a later Capture would
// follow a dangling pointer.
Renderer* renderer = nullptr;
Scene* scene = nullptr;
}  // namespace

void CameraCapture::Use(Renderer* newRenderer, Scene* newScene) {
  renderer = newRenderer;
  scene = newScene;
}

void CameraCapture::Forget(const Renderer* gone) {
  // A renderer already replaced through Use may go away later; without this test it would clear
  // its successor's entry.
  if (renderer != gone) return;
  renderer = nullptr;
  scene = nullptr;
}

bool CameraCapture::available() { return renderer && scene; }

bool CameraCapture::Capture(Camera& camera, Camera* additional, int width, int height, Image& out, std::string& error) {
  if (!available()) {
    error = "no renderer draws pictures in this run";
    return false;
  }
  if (width <= 0 || height <= 0) {
    error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " has no pixels";
    return false;
  }
  if (!renderer->RenderToImage(*scene, camera, additional, width, height, out)) {
    error = "the graphics device could not draw an off-screen picture of " + std::to_string(width) + "x" +
            std::to_string(height);
    return false;
  }
  return true;
}

}  // namespace velora
