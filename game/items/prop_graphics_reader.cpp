#include "game/items/prop_graphics_reader.hpp"

#include <cctype>

#include "engine/scene/game_object.hpp"
#include "engine/storage/content_node.hpp"
#include "game/items/impact_feedback_content.hpp"
#include "game/items/prop.hpp"
#include "game/items/prop_skin.hpp"
#include "game/track/content_caches.hpp"
#include "game/track/content_parts.hpp"
#include "game/track/parts_mesh.hpp"

namespace velora {

namespace {
// What a skin breaks into ("pieces": {"grid": [x, y, z], "shrink": 0.9, "mass": 0.2,
// "impacts": [feedback sets of each piece]}).
void ReadBreakPieces(const ContentNode& pieces, PropSkin& skin, ContentCaches& caches) {
  const Vec3 grid = pieces.Vector3("grid");
  const int nx = static_cast<int>(grid.x), ny = static_cast<int>(grid.y), nz = static_cast<int>(grid.z);
  if (nx < 1 || ny < 1 || nz < 1 || nx * ny * nz < 2 || nx * ny * nz > PropSkin::MAX_BREAK_PIECES ||
      grid != Vec3(static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)))
    pieces.Fail("grid", "should give whole counts across, up and along, 2 to " +
                            std::to_string(PropSkin::MAX_BREAK_PIECES) + " pieces in all");
  skin.breakPieces.across = nx;
  skin.breakPieces.up = ny;
  skin.breakPieces.along = nz;
  skin.breakPieces.shrink = pieces.Float("shrink", skin.breakPieces.shrink);
  if (!(skin.breakPieces.shrink > 0.0f && skin.breakPieces.shrink <= 1.0f))
    pieces.Fail("shrink", "should be above 0 and at most 1");
  skin.breakPieces.mass = pieces.Float("mass", skin.breakPieces.mass);
  if (!(skin.breakPieces.mass > 0.0f)) pieces.Fail("mass", "should be above 0");
  skin.breakPieces.impacts = ImpactFeedbackContent::ReadSets(pieces, "impacts", caches);
}
}  // namespace

// One model per prop type, each under the type's name with a lower-case first letter ("box",
// "roadBlocker") and made of primitive parts at the prop's unit size (the prop's own size
// scales it). A skin may name its own "impactSound" and "breakSound" groups and give the
// "impacts" of a loose prop wearing it. `Unique` has no field: such a prop only ever wears
// its own look.
Environment::PropGraphics ReadPropGraphics(const ContentNode& props, const std::string& prefix, ContentCaches& caches,
                                           std::vector<Template>& templates) {
  Environment::PropGraphics graphics;
  if (!props.value().is_object()) props.Fail("", "should be an object of prop skins by prop type");
  for (auto it = props.value().begin(); it != props.value().end(); ++it) {
    const std::string field = it.key();
    std::string typeName = field;
    if (!typeName.empty()) typeName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(typeName[0])));
    Prop::PropType type = Prop::PropType::Unique;
    if (field.empty() || field[0] != std::tolower(static_cast<unsigned char>(field[0])) ||
        !Prop::PropTypeFromName(typeName, type) || type == Prop::PropType::Unique)
      props.Fail(field.c_str(), "names no prop type with a skin (box, barrel, roadBlocker, cone, ...)");
    const ContentNode skin = props.Child(field.c_str());
    const MeshPtr mesh = BuildPartsMesh(skin);
    templates.push_back(Template::Build(prefix + typeName, [&](GameObject& object) {
      ContentParts::AddRenderer(object, mesh, caches.vertexColorMaterial());
      PropSkin& look = object.AddComponent<PropSkin>();
      if (skin.Has("impactSound")) look.impactSoundName = ImpactFeedbackContent::ReadSoundName(skin, "impactSound", caches);
      if (skin.Has("breakSound")) look.breakSoundName = ImpactFeedbackContent::ReadSoundName(skin, "breakSound", caches);
      look.looseImpacts = ImpactFeedbackContent::ReadSets(skin, "impacts", caches);
      if (skin.Has("pieces")) {
        ReadBreakPieces(skin.Child("pieces"), look, caches);
        look.BuildBreakPieces();
      }
    }));
    graphics.skins[type] = templates.back().root().GetComponent<PropSkin>();
  }
  return graphics;
}

}  // namespace velora
