#pragma once
// Draws the UI's list with OpenGL ES 3.0 (also WebGL2) over the finished 3D frame: one
// program (texture × vertex colour), one streamed vertex buffer, textures uploaded when first
// seen or changed. Needs the window's context current for its whole life.
#include <memory>
#include <string>

#include "engine/ui/ui_render_device.hpp"

namespace velora {

class UiGlRenderer : public UiRenderDevice {
 public:
  UiGlRenderer();
  ~UiGlRenderer() override;
  UiGlRenderer(const UiGlRenderer&) = delete;
  UiGlRenderer& operator=(const UiGlRenderer&) = delete;

  // False when the program did not build; error() says why.
  bool ok() const;
  const std::string& error() const;

  void Draw(const UiDrawList& list, int screenWidth, int screenHeight, const ModelPass& models) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velora
