#include "game/items/destruction_effect.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace velora {

void DestructionEffect::Awake() {
  if (bodies.empty()) gameObject().GetComponentsInChildren(bodies, true);
  if (renderers.empty()) gameObject().GetComponentsInChildren(renderers, true);
}

void DestructionEffect::BlowUp(const Vec3& force) {
  Vec3 centre(0.0f);
  for (Rigidbody* body : bodies) centre += body->position();
  if (!bodies.empty()) centre /= static_cast<float>(bodies.size());
  Random& random = Random::Global();
  for (Rigidbody* body : bodies) {
    const float burst = static_cast<float>(random.Range(15, 20));
    body->SetVelocity(force + math::Normalized(body->position() - centre) * burst);
    body->SetMaxAngularVelocity(10.0f);  // before the spin, which it would cut otherwise
    body->SetAngularVelocity(math::Normalized(random.InsideUnitSphere()) * static_cast<float>(random.Range(5, 10)));
  }
  // One copy for all the pieces, so that they fade as one and the shared material stays.
  if (!renderers.empty() && renderers.front()->sharedMaterial) {
    fade_ = std::make_shared<Material>(*renderers.front()->sharedMaterial);
    for (MeshRenderer* renderer : renderers) renderer->sharedMaterial = fade_;
  }
  StartSequence(FadeSequence());
}

Sequence DestructionEffect::FadeSequence() {
  co_await WaitSeconds{TUMBLE_TIME};
  if (fade_) {
    // Drawn with the transparent objects from now on, so that its alpha shows.
    fade_->renderQueue = 3000;
    const Vec4 start = fade_->GetColor("_Color");
    const Vec4 end(start.x, start.y, start.z, 0.0f);
    float t = 0.0f;
    while (t < 1.0f) {
      t += FADE_RATE * Time::deltaTime();
      fade_->SetColor("_Color", start + (end - start) * math::Clamp01(t));
      co_await WaitFrame{};
    }
  }
  Kill();
}

void DestructionEffect::Kill() { scene().Destroy(&gameObject()); }

}  // namespace velora
