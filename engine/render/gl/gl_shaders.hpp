#pragma once
// GLSL ES 3.00 sources of the device's programs.
namespace velora::gl_shaders {

extern const char* const SCENERY_VERTEX;
extern const char* const SCENERY_FRAGMENT;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;

}  // namespace velora::gl_shaders
