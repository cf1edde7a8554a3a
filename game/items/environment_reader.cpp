/*
 * Turns one parsed environment document into an Environment, variation by variation. Simple values
 * are copied with fallbacks for missing keys, while props are built at once into templates named
 * after the environment and the variation. The templates are appended to the caller's vector, and
 * the variation keeps only raw pointers into them, so both results have to be kept. A document
 * that yields no variation is refused at the end.
 */
#include "game/items/environment_reader.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/content_node.hpp"
#include "game/items/prop_graphics_reader.hpp"
#include "game/track/content_caches.hpp"
#include "game/track/content_parts.hpp"
#include "game/track/parts_mesh.hpp"
#include "game/track/track_piece_library.hpp"

namespace velora {

namespace {
using Shape = TrackPieceTypes::TrackShapeType;
}  // namespace

std::unique_ptr<Environment> ReadEnvironment(const ContentNode& root, const TrackPieceLibrary& pieces, ContentCaches& caches,
                                             std::vector<Template>& decorationTemplates) {
  auto environment = std::make_unique<Environment>();
  environment->name = root.String("name");
  for (const ContentNode& v : root.Items("variations")) {
    Environment::EnvironmentVariation variation;
    variation.Name = v.String("name");
    if (v.Has("skybox")) {
      const ContentNode sky = v.Child("skybox");
      if (sky.Has("texture")) variation.skybox.texture = caches.TextureFile(sky.File("texture", ".png", caches.folder()));
      variation.skybox.useSkyFading = sky.Bool("useSkyFading", true);
      // The fallback colours are read from a default-made Skybox, so they follow that type if its
      // defaults change.
      variation.skybox.topColor = sky.Color("topColor", Skybox{}.topColor);
      variation.skybox.bottomColor = sky.Color("bottomColor", Skybox{}.bottomColor);
      variation.skybox.fogStart = sky.Float("fogStart", 200.0f);
      variation.skybox.fogEnd = sky.Float("fogEnd", 300.0f);
    }
    if (v.Has("palette")) {
      variation.palette = std::make_shared<Material>(environment->name + "/" + variation.Name + "/Palette", "Scenery");
      variation.palette->color = v.Color("palette");
    }
    // Each shape the piece library has gets one entry pointing at this material; shapes it lacks
    // are left out. Without the key the skin list gets no entries here.
    if (v.Has("trackColor")) {
      auto material = std::make_shared<Material>(environment->name + "/" + variation.Name + "/Track", "Scenery");
      material->color = v.Color("trackColor");
      // The same material on every shape; the skins themselves are the defaults.
      for (int s = 0; s < TrackPieceTypes::SHAPE_COUNT; ++s)
        if (pieces.shape(static_cast<Shape>(s)).present)
          variation.trackGeometrySkin.push_back({static_cast<Shape>(s), material, nullptr});
    }
    // The counter keeps equal names apart within a variation: two props called "rock" in variation
    // "Dusk" of "Desert" become "Desert/Dusk/rock0" and "Desert/Dusk/rock1".
    int decorationIndex = 0;
    const std::string prefix = environment->name + "/" + variation.Name + "/";
    for (const ContentNode& d : v.Items("environmentProps")) {
      MeshPtr shared = BuildPartsMesh(d);
      const bool constant = d.Bool("constantRotation", false);
      // The builder captures this pass's locals by reference, so it must run before Build returns
      // and must not be stored.
      decorationTemplates.push_back(Template::Build(
          prefix + d.String("name") + std::to_string(decorationIndex++), [&](GameObject& object) {
            object.AddComponent<EnvironmentProp>().constantRotation = constant;
            ContentParts::AddRenderer(object, shared, caches.vertexColorMaterial());
            object.GetComponent<MeshRenderer>()->isStatic = true;
          }));
      // The pointer is held while later push_backs may move the Template objects, so a template's
      // root has to stay at its address when the template is moved.
      variation.environmentProps.push_back(decorationTemplates.back().root().GetComponent<EnvironmentProp>());
    }
    // Far scenery: hills, mesas, ice spikes; static, so the world batches each level's set.
    int backgroundIndex = 0;
    // These props carry no EnvironmentProp, so the variation refers to them by their root object.
    // Their counter starts at 0 again, so a name can match one from the side decoration.
    for (const ContentNode& b : v.Items("backgroundProps")) {
      MeshPtr shared = BuildPartsMesh(b);
      decorationTemplates.push_back(
          Template::Build(prefix + b.String("name") + std::to_string(backgroundIndex++), [&](GameObject& object) {
            ContentParts::AddRenderer(object, shared, caches.vertexColorMaterial());
            object.GetComponent<MeshRenderer>()->isStatic = true;
          }));
      variation.backgroundProps.push_back(&decorationTemplates.back().root());
    }
    variation.minBackgroundPropCount = v.Int("minBackgroundPropCount", 2);
    variation.maxBackgroundPropCount = v.Int("maxBackgroundPropCount", 4);
    variation.environmentPropsPerSegment = v.Int("environmentPropsPerSegment", 3);
    variation.offsetFromStartPoint = v.Vector3("offsetFromStartPoint", Vec3(10.0f, 0.0f, 0.0f));
    variation.pawnInfoColor = v.Color("pawnInfoColor", Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    variation.vignetteColor = v.Color("vignetteColor", Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    environment->environmentVariations.push_back(std::move(variation));
  }
  // Checked after the loop, so that a missing "variations" key and an empty array fail in the same
  // way.
  if (environment->environmentVariations.empty()) root.Fail("variations", "should hold at least one variation");
  if (root.Has("props")) environment->props = ReadPropGraphics(root.Child("props"), environment->name + "/Props/", caches, decorationTemplates);
  return environment;
}

}  // namespace velora
