#pragma once
// How a model is framed when it is drawn inside a UI rect: a camera looking at the centre of
// the model's bounds, pulled back until what `fit` names fills `fill` of the rect (the bounding
// sphere: of its shorter side), the model turned `turn` degrees about the vertical through that centre, lit by one
// light fixed to the view (so a turning model shows every side in the same good light).
#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"

namespace velora {

struct ModelShot {
  // What must fit in the rect: the bounding sphere (loose: a long, flat board fills little of
  // its slot), the bounds' box as turned now (a model held still), or the round the box
  // sweeps as it turns (the framing holds steady while the model spins). With the two last,
  // `fill` is the share of the rect's width or height, whichever the model meets first.
  enum class Fit { Sphere, Box, Turning };
  Fit fit = Fit::Sphere;
  float pitch = 12.0f;        // the camera looks down by this many degrees
  float fieldOfView = 30.0f;  // vertical, degrees
  float fill = 0.9f;  // share of the rect's shorter side the bounding sphere spans (up to 2: a sphere is loose)
  float turn = 0.0f;          // degrees about the world's up axis through the bounds' centre
  // The way the light travels, in view space (+x right, +y up, +z into the screen).
  Vec3 lightDirection{0.35f, -0.6f, 0.72f};
  float alpha = 1.0f;  // the UI's group alpha: below 1 the model blends
  Vec4 tint{1.0f};     // multiplies every part's colour (a dimmed model: not owned yet)

  struct Framing {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 turn{1.0f};  // applied to every model matrix before the view
    Vec3 eye{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 lightDirection{0.0f, -1.0f, 0.0f};  // in world space
    float distance = 0.0f;                   // eye to the bounds' centre
  };
  // The camera for a model of world `bounds` (before the turn) in a rect of `aspect`
  // (width / height).
  Framing Frame(const Bounds& bounds, float aspect) const;
};

}  // namespace velora
