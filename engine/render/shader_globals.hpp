#pragma once
// Names of the shader values the renderer reads, as global values (Material::SetGlobal*) or,
// where a material sets its own, per material.
namespace velora {

struct ShaderGlobals {
  // Downward bend per squared unit of distance along the camera's forward; every scenery
  // shader bends by it. The sideways value bends to the right the same way.
  static constexpr const char* WORLD_CURVATURE = "_WorldCurvature";
  static constexpr const char* WORLD_CURVATURE_SIDEWAYS = "_WorldCurvatureSideways";
  // Linear fog from start to end (world units from the camera); off unless end > start.
  static constexpr const char* FOG_START = "_FogStart";
  static constexpr const char* FOG_END = "_FogEnd";
  static constexpr const char* FOG_COLOR = "_FogColor";
  // 1: fog fades into the sky colour behind each fragment instead of the flat fog colour.
  static constexpr const char* USE_SKY_FADING = "_UseSkyFading";
  // The sky is drawn behind everything once its top colour is set.
  static constexpr const char* SKY_TOP_COLOR = "_SkyTopColor";
  static constexpr const char* SKY_HORIZON_COLOR = "_SkyHorizonColor";  // bottom colour when unset
  static constexpr const char* SKY_BOTTOM_COLOR = "_SkyBottomColor";
  // A panorama laid over the sky gradient by its alpha (a texture value): wrapped once around
  // the horizon, the top row overhead, the middle row on the horizon, the bottom row below.
  static constexpr const char* SKY_TEXTURE = "_SkyTexture";
  static constexpr const char* AMBIENT_COLOR = "_AmbientColor";
  // Material values.
  static constexpr const char* COLOR = "_Color";
  static constexpr const char* ADDITIVE = "_Additive";  // 1: a transparent material adds light
  static constexpr const char* CULL = "_Cull";  // 0: both sides drawn; otherwise back faces culled
  // 0..1: how much of the material shows (a model fading with the screen it is shown on).
  static constexpr const char* VISIBILITY = "_Visibility";
  // From this render queue on a material is a model shown over the screens (an item in the
  // shop): unfogged, unbent, and writing depth so that its parts hide each other.
  static constexpr int OVERLAY_QUEUE = 4000;
};

}  // namespace velora
