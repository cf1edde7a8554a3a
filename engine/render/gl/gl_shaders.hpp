#pragma once
// GLSL ES 3.00 sources of the device's programs, without their first line: the device puts
// "#version 300 es" and the build's defines (FOG 0 or 1 for the scenery) before them.
namespace velora::gl_shaders {

extern const char* const SCENERY_VERTEX;
extern const char* const SCENERY_FRAGMENT;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const UPSCALE_VERTEX;
extern const char* const UPSCALE_FRAGMENT;

}  // namespace velora::gl_shaders
