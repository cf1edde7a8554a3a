#include "top_view.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/track/path_node.hpp"
#include "game/track/start_track_piece.hpp"
#include "game/track/track.hpp"

namespace velora {

void TopView::Install(Engine& engine) {
  engine.AddRenderHook([&engine] {
    Camera* camera = Camera::main();
    const Track* track = engine.scene().FindObjectOfType<Track>();
    if (!camera || !track || track->allTrackPieces.empty()) return;
    const auto* start = dynamic_cast<const StartTrackPiece*>(track->allTrackPieces.front());
    const Transform& at = start && start->startPathNode ? start->startPathNode->transform()
                                                        : track->allTrackPieces.front()->transform();
    Vec3 ahead = at.forward();
    ahead.y = 0.0f;
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    Transform& view = camera->transform();
    view.SetPosition(at.position() + ahead * AHEAD + Vec3(0.0f, HEIGHT, 0.0f));
    // Down, with the track running up the picture.
    view.SetRotation(math::LookRotation(Vec3(0, -1, 0), ahead));
    camera->farClipPlane = FAR_CLIP;
    // The level's fog is measured from a chase camera a few units above the track; from up
    // here it would cover the whole track, so this view has none.
    Material::SetGlobalFloat(ShaderGlobals::FOG_START, 0.0f);
    Material::SetGlobalFloat(ShaderGlobals::FOG_END, 0.0f);
  });
}

}  // namespace velora
