// A skinned field's looks, per frame: twenty pawns on a generated level, each on a different
// vehicle skin of the shipped content (the three-seat one included) with riders on every seat.
// BM_GraphicsUpdate20 times the pawns' own graphics update (steering follow and attitude, the
// info point, every wheel, the riders' TurnAmount and SpeedZ), the goal being 0.1 ms for the
// twenty; BM_RiderAnimation20 times what the riders' state machines and lean cost on top (one
// frame of their animators: transitions, bone poses and blending, and the lean).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/animator_component.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "game/racing/char_animator.hpp"
#include "game/racing/pawn_skeleton.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/scene/ride_session.hpp"

#include "racing_field.hpp"

namespace {

using namespace velora;

constexpr int PAWNS = 20;
constexpr int LEVEL = 6;

class SkinnedField {
 public:
  SkinnedField() : field_(PAWNS, LEVEL), ride_(&field_.ride()), pawns_(field_.pawns()) {
    for (int i = 0; i < 30; ++i) ride_->Frame(Time::fixedDeltaTime());  // every pawn has started
    const auto& skins = PawnSkin::AllSkins();
    const auto& riders = CharSkin::AllCharSkins();
    for (size_t i = 0; i < pawns_.size(); ++i) {
      pawns_[i]->SetSkin(skins[i % skins.size()]);
      pawns_[i]->SetSkin(riders[i % riders.size()]);
      pawns_[i]->SetPositionOnTrack(Vec3(-4.0f + 2.0f * static_cast<float>(i % 5), 0.0f, 130.0f + 9.0f * static_cast<float>(i)));
      pawns_[i]->velocity = Vec3(0.0f, 0.0f, 80.0f);
      pawns_[i]->accelerating = i % 2 == 0;
    }
    for (int i = 0; i < 30; ++i) ride_->Frame(Time::fixedDeltaTime());
    for (Pawn* pawn : pawns_)
      for (CharSkin* rider : pawn->charSkins) {
        if (rider->skeleton && rider->skeleton->animator) animators_.push_back(rider->skeleton->animator);
        if (CharAnimator* lean = rider->gameObject().GetComponent<CharAnimator>()) leans_.push_back(lean);
      }
  }

  void GraphicsUpdate() {
    const float dt = Time::fixedDeltaTime();
    for (Pawn* pawn : pawns_) pawn->UpdateGraphics(dt);
  }
  void RiderAnimation() {
    const float dt = 1.0f / 60.0f;
    for (AnimatorComponent* a : animators_) {
      a->animator().Update(dt);
      a->ApplyPose();
    }
    for (CharAnimator* lean : leans_) lean->Apply();
  }

  int pawns() const { return static_cast<int>(pawns_.size()); }
  int riders() const { return static_cast<int>(animators_.size()); }

 private:
  bench::RacingField field_;
  RideSession* ride_;
  const std::vector<Pawn*>& pawns_;
  std::vector<AnimatorComponent*> animators_;
  std::vector<CharAnimator*> leans_;
};

SkinnedField& TheField() {
  static SkinnedField field;
  return field;
}

void BM_GraphicsUpdate20(benchmark::State& state) {
  SkinnedField& field = TheField();
  for (auto _ : state) field.GraphicsUpdate();
  state.counters["pawns"] = field.pawns();
  state.counters["riders"] = field.riders();
}
BENCHMARK(BM_GraphicsUpdate20)->Unit(benchmark::kMicrosecond);

void BM_RiderAnimation20(benchmark::State& state) {
  SkinnedField& field = TheField();
  for (auto _ : state) field.RiderAnimation();
  state.counters["pawns"] = field.pawns();
  state.counters["riders"] = field.riders();
}
BENCHMARK(BM_RiderAnimation20)->Unit(benchmark::kMicrosecond);

}  // namespace
