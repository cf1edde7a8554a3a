/*
 * Turns a scene and a camera into a sorted list of draw commands and hands them to the render
 * device. DrawFrame drives each pass: it resets the per-frame state, has SetUpFrame gather camera,
 * light, fog and sky into frame_, runs the four collectors, sorts drawList_ and plays it to the
 * device. Collectors cull against a View built from frame_ and pass through ApplyMaterial, so the
 * material rules sit in one place. RenderModel draws a single model in a pass of its own, starting
 * from the frame_ that the last DrawFrame left and adding to the same stats_, so it belongs after
 * the scene's frame.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/camera_capture.hpp"
#include "engine/render/frustum.hpp"
#include "engine/render/light.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model_shot.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_layers.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace velora {
namespace {
const Material& DefaultMaterial() {
  static const Material material("Default", "Scenery");
  return material;
}

// Queue 3000 lies in the far-to-near half of DrawFrame's sort, and a CULL of 0 makes ApplyMaterial
// turn back-face culling off.
Material MakeEffectMaterial(const char* name, bool additive) {
  Material m(name, "Particle");
  m.renderQueue = 3000;
  m.SetFloat(ShaderGlobals::ADDITIVE, additive ? 1.0f : 0.0f);
  m.SetFloat(ShaderGlobals::CULL, 0.0f);
  return m;
}
const Material& DefaultParticleMaterial() {
  static const Material material = MakeEffectMaterial("Default-Particle", true);
  return material;
}
const Material& DefaultTrailMaterial() {
  static const Material material = MakeEffectMaterial("Default-Trail", false);
  return material;
}

DrawCommand::Shader ShaderOf(const std::string& name) {
  if (name == "Scenery") return DrawCommand::Shader::Lit;
  if (name == "Unlit" || name == "UI") return DrawCommand::Shader::Unlit;
  if (name == "Particle") return DrawCommand::Shader::Particle;
  // The set remembers names already warned about, so a bad material logs once and not on every
  // draw of every frame.
  static std::set<std::string> reported;
  if (reported.insert(name).second) Log::Warning("Renderer: unknown shader \"" + name + "\", drawn as Scenery");
  return DrawCommand::Shader::Lit;
}

// Fills the material's part of a command.
void ApplyMaterial(DrawCommand& c, const Material& m, const Vec2& globalCurvature) {
  // Later steps here override earlier ones, so their order counts: visibility may change the
  // blend, and the overlay queue has the last word on fog and depth writes. Callers that need
  // something else, such as RenderModel, change the command after this returns.
  const bool ui = m.shader == "UI";
  c.shader = ShaderOf(m.shader);
  c.color = m.GetColor(ShaderGlobals::COLOR);
  c.renderQueue = m.renderQueue;
  const bool transparent = m.transparent();
  c.blend = !transparent ? DrawCommand::Blend::Opaque
                         : (m.GetFloat(ShaderGlobals::ADDITIVE) == 1.0f ? DrawCommand::Blend::Additive : DrawCommand::Blend::Alpha);
  c.depthWrite = !transparent;
  // Culling stays on for a material that does not set CULL, as the fallback of 2 is not 0.
  c.cullBack = m.GetFloat(ShaderGlobals::CULL, 2.0f) != 0.0f;
  c.fog = !ui;
  // Visibility scales the alpha: 0.4 on a colour with alpha 0.5 gives 0.2. An opaque material
  // below full visibility has to blend or the alpha would not show, but it keeps its queue and the
  // depth writes chosen above.
  if (m.HasFloat(ShaderGlobals::VISIBILITY)) {
    const float visibility = math::Clamp(m.GetFloat(ShaderGlobals::VISIBILITY), 0.0f, 1.0f);
    c.color.w *= visibility;
    if (visibility < 1.0f && c.blend == DrawCommand::Blend::Opaque) c.blend = DrawCommand::Blend::Alpha;
  }
  const bool overlay = m.renderQueue >= ShaderGlobals::OVERLAY_QUEUE;
  // Must follow the depthWrite line above, since overlay draws write depth even when their
  // material is transparent.
  if (overlay) {
    c.fog = false;
    c.depthWrite = true;
  }
  if (ui || overlay) {
    c.curvature = Vec2(0.0f);
  } else {
    // A material's own curvature wins over the global one, for each direction separately; a
    // material set to 0 therefore stays straight in a curved world.
    c.curvature.x = m.HasFloat(ShaderGlobals::WORLD_CURVATURE) ? m.GetFloat(ShaderGlobals::WORLD_CURVATURE)
                                                               : globalCurvature.x;
    c.curvature.y = m.HasFloat(ShaderGlobals::WORLD_CURVATURE_SIDEWAYS)
                        ? m.GetFloat(ShaderGlobals::WORLD_CURVATURE_SIDEWAYS)
                        : globalCurvature.y;
  }
}

// The sign of the 3x3 part tells whether handedness flips: a scale of (-1, 1, 1) gives a negative
// determinant, while (-1, -1, 1) gives a positive one because two mirrorings cancel out.
bool Mirrors(const Mat4& model) { return glm::determinant(glm::mat3(model)) < 0.0f; }

Bounds Union(const Bounds& a, const Bounds& b) { return Bounds{glm::min(a.min, b.min), glm::max(a.max, b.max)}; }
}  // namespace

// What the collectors need to know of one camera, filled once per DrawFrame. Frustum, position and
// axes must come from the same frame_, or the culling would not match what the device draws.
struct Renderer::View {
  Frustum frustum;
  Vec3 position;
  Vec3 forward;
  Vec3 up;
  Vec3 right;
  Vec2 curvature;
  float verticalFov = 60.0f;  // degrees, for the models' levels of detail
  uint32_t layers = RenderLayers::WORLD;  // the camera's culling mask
  bool Draws(const GameObject& object) const { return RenderLayers::InMask(object.layer, layers); }

  // The box as the curvature bend may move it: the bend grows with the squared distance along
  // the forward axis, so the box shifted by its largest bend, joined with the box, holds it.
  Bounds Bent(const Bounds& b, const Vec2& bend) const {
    if (bend == Vec2(0.0f)) return b;
    float d2 = 0.0f;
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i pick the maximum or minimum on each axis, so 0 to 7 visit all
      // eight corners; 5, for example, takes max x, min y and max z.
      const Vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
      const float d = glm::dot(corner - position, forward);
      // The largest square is kept, so a corner behind the camera counts by its distance too.
      d2 = std::max(d2, d * d);
    }
    // With a downward bend of 0.0003 and the farthest corner 200 units ahead, d2 is 40000 and the
    // box is shifted 12 units down. Without this, objects that the bend brings into view would be
    // culled by their straight position.
    const Vec3 shift = (-up * bend.x + right * bend.y) * d2;
    return Union(b, Bounds{b.min + shift, b.max + shift});
  }

  // Distance from the camera where the fog begins; none at all when it is off.
  float fogStart = std::numeric_limits<float>::infinity();
  // Whether any point of the (bent) box is as far as the fog's start: a draw wholly nearer
  // than it is drawn without the fog's work per pixel, which would add nothing there.
  bool FogReaches(const Bounds& bent) const {
    // Taking the farther of the two faces on each axis gives the offset to the farthest corner,
    // whichever side the camera is on. Squares are compared to spare the root, and an infinite
    // fogStart is never reached by a finite box.
    const Vec3 farthest = glm::max(glm::abs(bent.min - position), glm::abs(bent.max - position));
    return glm::dot(farthest, farthest) >= fogStart * fogStart;
  }
};

Renderer::Renderer(RenderDevice& device) : device_(device) {}

// The hook keeps `this` and a reference to the engine, so both must live as long as the hook can
// run. Size and main camera are asked for on each call, so a resized window or a switched camera
// is picked up in the next frame.
void Renderer::Install(Engine& engine, ScreenSize screenSize) {
  CameraCapture::Use(this, &engine.scene());
  engine.AddRenderHook([this, &engine, screenSize = std::move(screenSize)] {
    const Vec2 size = screenSize();
    Render(engine.scene(), Camera::main(), static_cast<int>(size.x), static_cast<int>(size.y));
  });
}

void Renderer::SetRenderScale(float scale, int minimumHeight) {
  // The finite test comes first because clamping a NaN would not reliably give a value in range.
  renderScale_ = std::isfinite(scale) ? math::Clamp(scale, MIN_RENDER_SCALE, 1.0f) : 1.0f;
  minimumRenderHeight_ = std::max(0, minimumHeight);
}

// The scale is raised where it would make the view shorter than minimumHeight, but not above 1.
// With a scale of 0.75 and a minimum of 1280, a 2560 pixel tall screen keeps 0.75, one of 1600
// gets 0.8, and one of 1000 gets 1.
float Renderer::EffectiveScale(int screenHeight, float scale, int minimumHeight) {
  const float floor = static_cast<float>(minimumHeight) / static_cast<float>(std::max(1, screenHeight));
  return std::min(1.0f, std::max(scale, floor));
}

// Each side is rounded on its own and kept at one pixel or more, so 1081 at 0.75 becomes 811. The
// proportions can shift slightly, which is why DrawFrame takes the camera's aspect from the screen
// size instead.
Vec2 Renderer::ScaledSize(int screenWidth, int screenHeight, float scale) {
  const auto side = [scale](int pixels) {
    return std::max(1.0f, std::round(static_cast<float>(std::max(1, pixels)) * scale));
  };
  return Vec2(side(screenWidth), side(screenHeight));
}

// Works on a local copy and stores it in frame_ at the end. Without a camera the view and
// projection stay identity and the clear colour keeps its default.
void Renderer::SetUpFrame(Scene& scene, const Camera* camera, int screenWidth, int screenHeight) {
  FrameUniforms f;
  f.screenWidth = std::max(1, screenWidth);
  f.screenHeight = std::max(1, screenHeight);
  const Vec2 view =
      ScaledSize(screenWidth, screenHeight, EffectiveScale(screenHeight, renderScale_, minimumRenderHeight_));
  f.viewportWidth = static_cast<int>(view.x);
  f.viewportHeight = static_cast<int>(view.y);
  if (camera) {
    const Transform& t = camera->transform();
    f.view = camera->ViewMatrix();
    f.projection = camera->ProjectionMatrix();
    f.cameraPosition = t.position();
    f.cameraForward = t.forward();
    f.cameraUp = t.up();
    f.cameraRight = t.right();
    f.clearColor = camera->backgroundColor;
  }
  f.lightDirection = Light::DefaultDirection();
  f.lightColor = Vec4(1.0f);
  // The first active light found supplies the direction and colour; further lights are ignored.
  // With none, the default direction and plain white set above remain.
  for (const Light* light : scene.FindObjectsOfType<Light>()) {
    if (!light->isActiveAndEnabled()) continue;
    f.lightDirection = light->transform().forward();
    f.lightColor = light->color * light->intensity;
    break;
  }
  f.ambientColor = Material::GetGlobalVector(ShaderGlobals::AMBIENT_COLOR, f.ambientColor);
  f.fogStart = Material::GetGlobalFloat(ShaderGlobals::FOG_START, 0.0f);
  f.fogEnd = Material::GetGlobalFloat(ShaderGlobals::FOG_END, 0.0f);
  // Also covers globals that were never set: both ends read as 0, and 0 > 0 leaves fog off.
  f.fogEnabled = f.fogEnd > f.fogStart;
  f.skyFading = Material::GetGlobalFloat(ShaderGlobals::USE_SKY_FADING, 0.0f) == 1.0f;
  f.drawSky = Material::HasGlobalVector(ShaderGlobals::SKY_TOP_COLOR);
  if (f.drawSky) {
    f.sky.top = Material::GetGlobalVector(ShaderGlobals::SKY_TOP_COLOR);
    // The bottom colour is read before the horizon because the horizon falls back on it.
    f.sky.bottom = Material::GetGlobalVector(ShaderGlobals::SKY_BOTTOM_COLOR, Vec4(0, 0, 0, 1));
    f.sky.horizon = Material::GetGlobalVector(ShaderGlobals::SKY_HORIZON_COLOR, f.sky.bottom);
    f.skyTexture = Material::GetGlobalTexture(ShaderGlobals::SKY_TEXTURE);
  }
  // Without a fog colour of its own, fog takes the colour it would meet in the distance: the
  // horizon where a sky is drawn, otherwise the clear colour.
  f.fogColor = Material::GetGlobalVector(ShaderGlobals::FOG_COLOR, f.drawSky ? f.sky.horizon : f.clearColor);
  frame_ = f;
}

void Renderer::Render(Scene& scene, Camera* camera, int screenWidth, int screenHeight) {
  DrawFrame(scene, camera, screenWidth, screenHeight, false);
}

// Withdraws the pointer that Install gave to CameraCapture, which would otherwise dangle.
Renderer::~Renderer() { CameraCapture::Forget(this); }

// Draws one or two cameras into an off-screen target and reads it into `out`. Once BeginOffscreen
// has succeeded, the code must reach EndOffscreen, which returns drawing to the screen. Afterwards
// frame_ and stats_ describe the last pass drawn here, until the next DrawFrame replaces them.
bool Renderer::RenderToImage(Scene& scene, Camera& camera, Camera* additional, int width, int height, Image& out) {
  if (!device_.BeginOffscreen(width, height)) return false;
  // Every pixel of the picture; the screen's render scale and aspect come back afterwards.
  const float scale = renderScale_;
  const int minimumHeight = minimumRenderHeight_;
  renderScale_ = 1.0f;
  minimumRenderHeight_ = 0;
  // DrawFrame overwrites the aspect of the camera it is given, so the old one is saved here and
  // put back after the pass.
  const float screenAspect = camera.aspect;
  DrawFrame(scene, &camera, width, height, false);
  camera.aspect = screenAspect;
  if (additional) {
    const float additionalAspect = additional->aspect;
    DrawFrame(scene, additional, width, height, true);
    additional->aspect = additionalAspect;
  }
  renderScale_ = scale;
  minimumRenderHeight_ = minimumHeight;
  return device_.EndOffscreen(out);
}

void Renderer::DrawFrame(Scene& scene, Camera* camera, int screenWidth, int screenHeight, bool overlay) {
  const auto started = std::chrono::steady_clock::now();
  // The old commands are dropped before the mesh counter goes back to 0, because the collectors
  // will refill the same dynamic meshes.
  stats_ = RenderStats{};
  drawList_.clear();
  dynamicMeshesUsed_ = 0;
  // Has to happen before SetUpFrame, which asks the camera for its projection matrix. The max
  // guards against a division by zero for a screen without height.
  if (camera) camera->aspect = static_cast<float>(std::max(1, screenWidth)) / static_cast<float>(std::max(1, screenHeight));
  SetUpFrame(scene, camera, screenWidth, screenHeight);
  if (overlay) {
    // A second camera over the first one's picture: the colour stays, the depth starts afresh.
    frame_.overlay = true;
    // The scissor covers the whole view, so the depth of the entire picture is cleared and not
    // just a part of it.
    frame_.scissorWidth = frame_.viewportWidth;
    frame_.scissorHeight = frame_.viewportHeight;
  }

  // With no camera the draw list stays empty, yet BeginFrame and EndFrame still run, so the screen
  // is cleared.
  if (camera) {
    View view;
    view.frustum = Frustum::FromMatrix(frame_.projection * frame_.view);
    view.position = frame_.cameraPosition;
    view.forward = frame_.cameraForward;
    view.up = frame_.cameraUp;
    view.right = frame_.cameraRight;
    view.verticalFov = camera->VerticalFieldOfView();
    view.curvature = Vec2(Material::GetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, 0.0f),
                          Material::GetGlobalFloat(ShaderGlobals::WORLD_CURVATURE_SIDEWAYS, 0.0f));
    view.layers = camera->cullingMask;
    if (frame_.fogEnabled) view.fogStart = std::max(0.0f, frame_.fogStart);
    CollectMeshRenderers(scene, view);
    CollectStaticBatches(scene, view);
    CollectParticles(scene, view);
    CollectTrails(scene, view);
  }

  // Opaque near to far (cheap on tile GPUs), transparent far to near after it, queue by queue.
  std::stable_sort(drawList_.begin(), drawList_.end(), [](const DrawCommand& a, const DrawCommand& b) {
    if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
    // The queue alone decides the direction: at 2000, a draw 10 units away goes before one at 50,
    // while at 3000 the one at 50 goes first. Ties keep the order of collection, as the sort is
    // stable, so equal draws do not swap places between frames.
    const bool transparent = a.renderQueue >= 2500;
    return transparent ? a.sortDistance > b.sortDistance : a.sortDistance < b.sortDistance;
  });

  device_.BeginFrame(frame_);
  for (const DrawCommand& c : drawList_) {
    device_.Draw(c);
    ++stats_.drawCalls;
    stats_.triangles += c.indexCount / 3;
  }
  device_.EndFrame();
  stats_.renderMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// The shared last step for single draws: fills in the material, culls, counts and appends. On true
// the new command is drawList_.back(), which the particle and trail collectors rely on to adjust
// it.
bool Renderer::Submit(const View& view, DrawCommand command, const Material& material, const Bounds& worldBounds) {
  ApplyMaterial(command, material, view.curvature);
  command.mirrored = Mirrors(command.model);
  // Needs the curvature that ApplyMaterial has just set, as a material may bend more or less than
  // the world does.
  const Bounds bent = view.Bent(worldBounds, command.curvature);
  if (!view.frustum.Intersects(bent)) {
    ++stats_.culledObjects;
    return false;
  }
  command.fogReaches = command.fog && view.FogReaches(bent);
  ++stats_.visibleObjects;
  command.sortDistance = glm::distance(view.position, worldBounds.center());
  drawList_.push_back(std::move(command));
  return true;
}

void Renderer::CollectMeshRenderers(Scene& scene, const View& view) {
  // Each model's level of detail for this camera, before its renderers are gathered.
  for (LodGroup* group : scene.FindObjectsOfType<LodGroup>()) group->ChooseFor(view.position, view.verticalFov);
  for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
    // Renderers merged into a static batch are left to CollectStaticBatches; taking them here as
    // well would draw them twice.
    if (!r->enabled() || !r->mesh || r->mesh->indices.empty() || r->isPartOfStaticBatch()) continue;
    // A negative level means the renderer takes no part in level-of-detail switching. One with a
    // level but no group is still drawn.
    if (r->lodLevel >= 0) {
      const LodGroup* group = LodGroup::Of(*r);
      if (group && !group->Shows(*r)) continue;
    }
    if (!view.Draws(r->gameObject())) continue;
    DrawCommand c;
    c.mesh = r->mesh;
    c.indexCount = static_cast<uint32_t>(r->mesh->indices.size());
    c.model = r->transform().localToWorldMatrix();
    const Bounds world = TransformBounds(r->mesh->bounds, c.model);
    Submit(view, std::move(c), r->sharedMaterial ? *r->sharedMaterial : DefaultMaterial(), world);
  }
}

// Draws each batch as few index ranges, culling part by part. The material is applied once to
// `base`, and every range starts as a copy of it, differing in its index range, fog flag and sort
// distance.
void Renderer::CollectStaticBatches(Scene& scene, const View& view) {
  for (StaticBatch* batch : scene.FindObjectsOfType<StaticBatch>()) {
    if (!batch->enabled() || !batch->mesh() || !view.Draws(batch->gameObject())) continue;
    const Material& material = batch->material ? *batch->material : DefaultMaterial();
    DrawCommand base;
    ApplyMaterial(base, material, view.curvature);
    base.mesh = batch->mesh();
    base.model = batch->transform().localToWorldMatrix();
    base.mirrored = Mirrors(base.model);

    // Visible parts next to each other in the index buffer are drawn as one range.
    bool open = false;
    Bounds runBounds;
    DrawCommand run;
    // Ends the current range, if there is one, and puts it on the draw list. The sort distance
    // waits until here because the bounds grow with each part added.
    auto close = [&] {
      if (!open) return;
      run.sortDistance = glm::distance(view.position, runBounds.center());
      drawList_.push_back(run);
      open = false;
    };
    const auto& parts = batch->parts();
    for (size_t i = 0; i < parts.size(); ++i) {
      if (!batch->PartVisible(i)) {
        close();
        continue;
      }
      const Bounds world = TransformBounds(parts[i].bounds, base.model);
      const Bounds bent = view.Bent(world, base.curvature);
      if (!view.frustum.Intersects(bent)) {
        ++stats_.culledObjects;
        close();
        continue;
      }
      ++stats_.visibleObjects;
      ++stats_.batchedParts;
      // A run is split where the fog begins to reach its parts, so the near ones skip its work.
      const bool fog = base.fog && view.FogReaches(bent);
      // A range of 300 indices from 0 takes in a part that starts at 300 with 60 more and becomes
      // 360 long; a part starting at 420 would open a new range, as the indices between belong to
      // something not drawn in this one.
      if (open && run.indexStart + run.indexCount == parts[i].indexStart && run.fogReaches == fog) {
        run.indexCount += parts[i].indexCount;
        runBounds = Union(runBounds, world);
      } else {
        close();
        run = base;
        run.fogReaches = fog;
        run.indexStart = parts[i].indexStart;
        run.indexCount = parts[i].indexCount;
        runBounds = world;
        open = true;
      }
    }
    // The last range has no following part to end it, so it is handed over here.
    close();
  }
}

void Renderer::CollectParticles(Scene& scene, const View& view) {
  for (ParticleSystem* system : scene.FindObjectsOfType<ParticleSystem>()) {
    if (!system->isActiveAndEnabled() || system->particleCount() == 0 || !view.Draws(system->gameObject())) continue;
    // The mesh is taken before it is known whether there is anything to draw; if BuildMesh returns
    // false, it simply stays unused until the next DrawFrame.
    std::shared_ptr<Mesh> mesh = NextDynamicMesh();
    if (!system->BuildMesh(*mesh, view.position, view.right, view.up)) continue;
    DrawCommand c;
    c.mesh = mesh;
    c.dynamic = true;
    c.indexCount = static_cast<uint32_t>(mesh->indices.size());
    const Material& material = system->material ? *system->material : DefaultParticleMaterial();
    // Set after Submit because ApplyMaterial inside it would overwrite the flag from the material.
    // The command is there to change only when Submit returned true.
    if (Submit(view, std::move(c), material, mesh->bounds)) drawList_.back().cullBack = false;
  }
}

void Renderer::CollectTrails(Scene& scene, const View& view) {
  for (TrailRenderer* trail : scene.FindObjectsOfType<TrailRenderer>()) {
    // A trail needs two positions to have any length to draw.
    if (!trail->isActiveAndEnabled() || trail->positionCount() < 2 || !view.Draws(trail->gameObject())) continue;
    std::shared_ptr<Mesh> mesh = NextDynamicMesh();
    if (!trail->BuildMesh(*mesh, view.position, Time::time())) continue;
    DrawCommand c;
    c.mesh = mesh;
    c.dynamic = true;
    c.indexCount = static_cast<uint32_t>(mesh->indices.size());
    const Material& material = trail->material ? *trail->material : DefaultTrailMaterial();
    if (Submit(view, std::move(c), material, mesh->bounds)) drawList_.back().cullBack = false;
  }
}

// Draws the mesh renderers under `root` in two passes over the same list: the first joins their
// bounds so that the shot can frame them, the second builds the commands. Neither makes a layer or
// frustum test. lastModelDraws_ is emptied up front, so it is also empty after an early return.
void Renderer::RenderModel(const GameObject& root, const ModelShot& shot, const PixelRect& viewport,
                           const PixelRect& scissor) {
  lastModelDraws_.clear();
  if (viewport.width <= 0 || viewport.height <= 0 || scissor.width <= 0 || scissor.height <= 0) return;
  if (!root.activeInHierarchy()) return;
  modelRenderers_.clear();
  root.GetComponentsInChildren(modelRenderers_);
  Bounds bounds;
  bool any = false;
  for (const MeshRenderer* r : modelRenderers_) {
    if (!r->enabled() || !r->mesh || r->mesh->indices.empty()) continue;
    const Bounds world = TransformBounds(r->mesh->bounds, r->transform().localToWorldMatrix());
    // The first box is taken as it is; joining it with the default `bounds` could stretch the
    // framing towards a box that belongs to no mesh.
    bounds = any ? Union(bounds, world) : world;
    any = true;
  }
  if (!any) return;

  // The full viewport sets the shape of the picture and the scissor only limits where it shows, so
  // a partly hidden model is cut off and not squeezed.
  const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
  const ModelShot::Framing framing = shot.Frame(bounds, aspect);
  FrameUniforms f = frame_;  // the frame's ambient light; no fog, no sky over the UI
  f.view = framing.view;
  f.projection = framing.projection;
  f.cameraPosition = framing.eye;
  f.cameraForward = framing.forward;
  f.cameraUp = framing.up;
  f.cameraRight = framing.right;
  f.lightDirection = framing.lightDirection;
  f.lightColor = Vec4(1.0f);
  f.fogEnabled = false;
  f.skyFading = false;
  f.drawSky = false;
  f.overlay = true;
  f.viewportX = viewport.x;
  f.viewportY = viewport.y;
  f.viewportWidth = viewport.width;
  f.viewportHeight = viewport.height;
  f.scissorX = scissor.x;
  f.scissorY = scissor.y;
  f.scissorWidth = scissor.width;
  f.scissorHeight = scissor.height;

  const float alpha = math::Clamp(shot.alpha, 0.0f, 1.0f);
  for (const MeshRenderer* r : modelRenderers_) {
    if (!r->enabled() || !r->mesh || r->mesh->indices.empty()) continue;
    DrawCommand c;
    c.mesh = r->mesh;
    c.indexCount = static_cast<uint32_t>(r->mesh->indices.size());
    // The turn stands on the left, so it acts on the model after it has been placed in the world.
    // Mirroring and sort distance below are taken from this turned matrix.
    c.model = framing.turn * r->transform().localToWorldMatrix();
    ApplyMaterial(c, r->sharedMaterial ? *r->sharedMaterial : DefaultMaterial(), Vec2(0.0f));
    // Over the UI: never fogged or bent, and it writes depth so its own parts hide each other.
    c.fog = false;
    c.curvature = Vec2(0.0f);
    c.depthWrite = true;
    c.color *= shot.tint;
    c.color.w *= alpha;
    // Checked after tint and alpha are multiplied in: an opaque part at alpha 0.5 must blend to
    // look faded, while at 1 it stays opaque.
    if (c.color.w < 1.0f && c.blend == DrawCommand::Blend::Opaque) c.blend = DrawCommand::Blend::Alpha;
    c.mirrored = Mirrors(c.model);
    c.sortDistance = glm::distance(framing.eye, TransformBounds(r->mesh->bounds, c.model).center());
    lastModelDraws_.push_back(std::move(c));
  }
  // A fully faded model skips the device altogether, so not even the depth under it is cleared.
  if (alpha <= 0.0f) {
    lastModelDraws_.clear();
    return;
  }
  // Fading copies blend: far parts first, so the near ones lie over them.
  std::stable_sort(lastModelDraws_.begin(), lastModelDraws_.end(),
                   [](const DrawCommand& a, const DrawCommand& b) { return a.sortDistance > b.sortDistance; });
  device_.BeginFrame(f);
  for (const DrawCommand& c : lastModelDraws_) {
    device_.Draw(c);
    // Added to the totals of the last DrawFrame, so the frame's statistics include the models
    // drawn in the UI.
    ++stats_.drawCalls;
    stats_.triangles += c.indexCount / 3;
  }
  device_.EndFrame();
}

// Hands out meshes from a pool that grows to the largest number used in one pass and is reused
// from the start by the next. A frame needing three creates three; a following one needing two
// refills the first two. No mesh is given out twice within a pass, because the draw list still
// points to it until the device has drawn it.
std::shared_ptr<Mesh> Renderer::NextDynamicMesh() {
  if (dynamicMeshesUsed_ == dynamicMeshes_.size()) {
    dynamicMeshes_.push_back(std::make_shared<Mesh>());
    dynamicMeshes_.back()->name = "Dynamic";
  }
  return dynamicMeshes_[dynamicMeshesUsed_++];
}

}  // namespace velora
