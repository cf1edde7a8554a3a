// The UI of the game scene as the game builds it: what opening a screen allocates once each
// screen has been opened before (goal: nothing), and the UI system's frame with the HUD up and
// a screen open (layout, pointer, batching; headless, so without the device's submission).
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_counter.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/the.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/game_ui_builder.hpp"
#include "game/ui/hud_ui.hpp"
#include "game/ui/level_complete_placeholder.hpp"
#include "game/ui/in_game_screen.hpp"
#include "game/ui/main_menu.hpp"

namespace velora {
namespace {

struct UiScene {
  Engine engine;
  HeadlessPlatform platform{1.0f / 60.0f, 540, 960};
  UiSystem ui;
  GameUI* root = nullptr;

  UiScene() {
    Orvanta::configure(PublisherSettings{}, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
    Input::State().SetScreenSize(540, 960);
    ui.Install(engine, platform);
    LevelCompletePlaceholder::Register();  // as the game's wiring does
    root = &GameUIBuilder::Build(engine.scene());
    Run(2);
    root->ShowProgressBar();
    root->ShowPlaceText();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      platform.BeginFrame();
      engine.Frame(platform.FrameDelta());
      platform.EndFrame();
    }
  }
  std::vector<MenuScreen*> Screens() const {
    return {root->mainMenu, root->ingameScreen, MenuScreen::GetByName(GameUI::GAME_OVER_SCREEN),
            MenuScreen::GetByName(GameUI::LEVEL_COMPLETE_SCREEN)};
  }
};

void BM_OpenScreen(benchmark::State& state) {
  UiScene scene;
  const std::vector<MenuScreen*> screens = scene.Screens();
  // Every screen opened and closed once: what a first opening makes (sequence frames, the
  // animators' state) is there.
  for (int lap = 0; lap < 2; ++lap) {
    for (MenuScreen* screen : screens) {
      MenuScreen::Open(screen, true);
      scene.Run(20);
    }
  }
  uint64_t opens = 0;
  bench::AllocationCounts inOpen;
  for (auto _ : state) {
    for (MenuScreen* screen : screens) {
      const bench::AllocationCounts before = bench::AllocationCounts::Now();
      MenuScreen::Open(screen, true);
      const bench::AllocationCounts made = bench::AllocationCounts::Now() - before;
      inOpen.news += made.news;
      inOpen.framesReused += made.framesReused;
      ++opens;
      state.PauseTiming();
      scene.Run(20);  // the open and the others' close animations play out
      state.ResumeTiming();
    }
  }
  state.counters["opens"] = static_cast<double>(opens);
  state.counters["allocs_per_open"] = static_cast<double>(inOpen.news) / static_cast<double>(opens);
  state.counters["reused_frames_per_open"] = static_cast<double>(inOpen.framesReused) / static_cast<double>(opens);
}
BENCHMARK(BM_OpenScreen)->Unit(benchmark::kMicrosecond);

// One UI frame with the HUD's bar and place up and the main menu open.
void BM_UiFrame(benchmark::State& state) {
  UiScene scene;
  MenuScreen::Open(scene.root->mainMenu, false);
  scene.Run(30);
  const Vec2 screen(540.0f, 960.0f);
  bench::AllocationProbe probe;
  for (auto _ : state) scene.ui.Update(scene.engine.scene(), screen, Input::State());
  probe.Report(state);
  state.counters["quads"] = static_cast<double>(scene.ui.drawList().quadCount());
  state.counters["batches"] = static_cast<double>(scene.ui.drawList().batches().size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velora
