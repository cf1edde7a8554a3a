#pragma once
// The piece templates and default geometry skins of all shapes, made in code from the
// parameters in content/track/pieces.json: a centre line swept with the pipe cross-section
// into lane strips, path nodes along the line, the end point and the obstacle spawn point.
// Built once per content folder (TrackContent owns it); every level instantiates the same
// templates. A shape's meshes and collision trees are built the first time a piece of it is
// placed: the first frame needs none, and most levels use a few of the shapes.
#include <array>
#include <memory>
#include <string>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/template.hpp"
#include "game/track/center_line.hpp"
#include "game/track/track_piece_types.hpp"

namespace velora {

class TrackPiece;
class TrackPieceSkin;
class TriangleMeshData;

class TrackPieceLibrary {
 public:
  using TrackShapeType = TrackPieceTypes::TrackShapeType;
  static constexpr int LANE_COUNT = 5;
  // The longest centre line a piece may have (the longest shipped is 580).
  static constexpr float MAX_PIECE_LENGTH = 5000.0f;

  // The meshes of one shape: the lanes as drawn, the lanes' physics shapes (the plain strips,
  // shared by every instance of the shape), the rims and the end wall (or none).
  struct Geometry {
    std::array<MeshPtr, LANE_COUNT> floorLaneMeshes;
    std::array<MeshPtr, LANE_COUNT> roofLaneMeshes;
    std::array<std::shared_ptr<const TriangleMeshData>, LANE_COUNT> floorLaneColliders;
    std::array<std::shared_ptr<const TriangleMeshData>, LANE_COUNT> roofLaneColliders;
    MeshPtr rimMesh;
    MeshPtr endCapMesh;
  };
  class LazyGeometry;

  struct Shape {
    bool present = false;
    TrackPieceTypes::TrackPieceType type = TrackPieceTypes::TrackPieceType::Normal;
    CenterLine line;
    Template piece;
    // The skin's root; its geometry objects are added with the geometry.
    Template skin;
    std::shared_ptr<LazyGeometry> lazy;
    // Builds the meshes on the first call (and fills the skin template with them).
    const Geometry& geometry() const;
  };

  // Builds from a parsed pieces file; `file` names it in errors. Throws ContentError naming
  // the file and the field on bad data.
  static std::unique_ptr<TrackPieceLibrary> Build(const std::string& file, const class ContentNode& root);

  const Shape& shape(TrackShapeType shape) const { return shapes_[static_cast<size_t>(shape)]; }
  const TrackPiece* PieceTemplate(TrackShapeType shape) const;
  // The skin template; PrepareTemplate() on it builds its geometry before the first instance.
  const TrackPieceSkin* SkinTemplate(TrackShapeType shape) const;
  const MaterialPtr& trackMaterial() const { return trackMaterial_; }
  const MaterialPtr& speedLaneMaterial() const { return speedMaterial_; }
  // How many times a lane or rim mesh has been built in this process (each shape once, when
  // its geometry is first asked for).
  static int MeshesBuilt();

 private:
  std::array<Shape, TrackPieceTypes::SHAPE_COUNT> shapes_;
  MaterialPtr trackMaterial_;
  MaterialPtr speedMaterial_;
  MaterialPtr rimMaterial_;
};

}  // namespace velora
