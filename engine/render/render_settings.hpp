#pragma once
// The renderer's defaults as scene data (content/render/render_settings.json): world curvature,
// fog, sky gradient and ambient light, applied as global shader values until a level's own sky
// and curvature replace them.
//
//   { "worldCurvature": 0.0003, "worldCurvatureSideways": 0,
//     "fogStart": 200, "fogEnd": 300, "fogColor": "#d8c8b8", "useSkyFading": true,
//     "skyTopColor": [0.33, 0.55, 0.92], "skyHorizonColor": "#fac79e", "skyBottomColor": "#8c738c",
//     "ambientColor": [0.45, 0.45, 0.55], "renderScale": 0.75,
//     "minRenderHeight": 1280 }
//
// Every key is optional (missing ones keep the defaults below); unknown keys are refused, so a
// misspelt one cannot pass unnoticed. Colours are [r, g, b] or [r, g, b, a] in 0..1, or
// "#rrggbb" / "#rrggbbaa".
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace velora {

struct RenderSettings {
  float worldCurvature = 0.0003f;
  float worldCurvatureSideways = 0.0f;
  float fogStart = 200.0f;
  float fogEnd = 300.0f;
  Vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  bool useSkyFading = true;
  Vec4 skyTopColor{0.5f, 0.5f, 0.5f, 1.0f};
  Vec4 skyHorizonColor{0.0f, 0.0f, 0.0f, 1.0f};
  Vec4 skyBottomColor{0.0f, 0.0f, 0.0f, 1.0f};
  Vec4 ambientColor{0.4f, 0.4f, 0.45f, 1.0f};
  // The 3D view's pixels per screen pixel along each side (the UI keeps the screen's own), on
  // screens tall enough that the view stays at least `minRenderHeight` pixels tall; the window
  // hands both to the renderer, they are no shader values.
  float renderScale = 1.0f;
  int minRenderHeight = 0;
  static constexpr float MIN_RENDER_SCALE = 0.25f;  // a quarter of the screen's pixels along a side

  // Sets the global shader values the renderer reads.
  void Apply() const;

  // On bad data `out` is left as it was and `error` names the file and the field.
  static bool LoadJson(std::string_view text, const std::string& sourceName, RenderSettings& out,
                       std::string& error);
  static bool LoadFile(const std::string& path, RenderSettings& out, std::string& error);
  // content/render/render_settings.json under `contentFolder`.
  static std::string FilePath(const std::string& contentFolder);
};

}  // namespace velora
