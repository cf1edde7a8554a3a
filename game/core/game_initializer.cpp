#include "game/core/game_initializer.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace velora {

void GameInitializer::ProcessJson(const AbstractDataList& dataList) {
  data = ParseLevelData(dataList);
  GatherAllLevels();
}

void GameInitializer::Awake() {
  if (!Instance) {
    Instance = this;
  } else if (Instance != this) {
    scene().Destroy(&gameObject());
    return;
  }
  // Only a root object can persist; the start-up object is placed at the root.
  if (!transform().parent()) scene().DontDestroyOnLoad(gameObject());
}

void GameInitializer::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace velora
