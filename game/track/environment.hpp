#pragma once
// Environments as data: each has variations (one per race stage) that bring their sky, palette,
// track materials and skins, side decoration and background scenery, and the environment's
// prop skins. The world builder picks one per level; the track reads the variation.
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "game/track/prop_type.hpp"
#include "game/track/track_piece_types.hpp"

namespace velora {

class GameObject;
class PropSkin;
class TrackPieceSkin;

// Side decoration beside the pieces.
class EnvironmentProp : public ComponentOf<EnvironmentProp> {
 public:
  bool constantRotation = false;  // keeps the template's rotation
};

struct Skybox {
  TexturePtr texture;  // a panorama over the colours, or none
  bool useSkyFading = true;
  Vec4 topColor{0.5f, 0.5f, 0.5f, 1.0f};
  Vec4 bottomColor{0.0f, 0.0f, 0.0f, 1.0f};
  float fogStart = 200.0f;
  float fogEnd = 300.0f;
};

struct Environment {
  struct TrackGeometrySkin {
    TrackPieceTypes::TrackShapeType shape = TrackPieceTypes::TrackShapeType::WidePipe;
    MaterialPtr trackMaterial;                       // or none
    const TrackPieceSkin* trackPieceSkin = nullptr;  // template, or none: the default's
  };

  struct PropGraphics {
    std::map<PropType, const PropSkin*> skins;  // one template per prop type
    // The skin for the type, else the same type of `defaults`; none for Unique.
    const PropSkin* GetByType(PropType type, const PropGraphics* defaults = nullptr) const;
  };

  struct EnvironmentVariation {
    std::string Name;
    Skybox skybox;
    MaterialPtr palette;  // or none
    std::vector<TrackGeometrySkin> trackGeometrySkin;
    std::vector<const EnvironmentProp*> environmentProps;  // templates; an entry may be empty
    int environmentPropsPerSegment = 3;
    Vec3 offsetFromStartPoint{10.0f, 0.0f, 0.0f};
    std::vector<const GameObject*> backgroundProps;  // templates
    int minBackgroundPropCount = 2;
    int maxBackgroundPropCount = 4;
    Vec4 pawnInfoColor{1.0f, 0.0f, 0.0f, 1.0f};
    Vec4 vignetteColor{0.0f, 0.0f, 0.0f, 1.0f};
  };

  std::string name;
  std::vector<EnvironmentVariation> environmentVariations;
  PropGraphics props;
};

}  // namespace velora
