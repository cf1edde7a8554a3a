/*
 * Replaces the contents of the object world through builders registered by name. A request made
 * inside a frame, or any asynchronous one, is only recorded; ProcessPending later carries it out
 * through LoadNow, which empties the scene before building. A recorded synchronous load goes
 * first, and an asynchronous one then waits for a later call.
 */
#include "engine/scene/scene_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace velora {
namespace {
SceneManager* currentManager = nullptr;
// Frames an asynchronous load reports progress over before it is ready to activate.
constexpr int ASYNC_LOAD_FRAMES = 3;
}  // namespace

SceneManager& SceneManager::Current() {
  if (!currentManager) {
    static SceneManager fallback(Scene::Active());
    currentManager = &fallback;
  }
  return *currentManager;
}
void SceneManager::SetCurrent(SceneManager* manager) { currentManager = manager; }

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("scene \"" + name + "\" is not registered");
    return false;
  }
  if (inFrame_)
    pendingSync_ = name;
  else
    LoadNow(name);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto operation = std::make_shared<AsyncOperation>();
  if (!Has(name)) {
    Log::Error("scene \"" + name + "\" is not registered");
    // Already finished, so code waiting on isDone() does not hang on an unknown name.
    operation->done_ = true;
    operation->progress_ = 1.0f;
    return operation;
  }
  pendingAsyncName_ = name;
  pendingAsync_ = operation;
  return operation;
}

void SceneManager::ProcessPending() {
  if (!pendingSync_.empty()) {
    const std::string name = pendingSync_;
    pendingSync_.clear();
    LoadNow(name);
    return;
  }
  if (!pendingAsync_) return;
  AsyncOperation& op = *pendingAsync_;
  if (op.framesWaited_ < ASYNC_LOAD_FRAMES) {
    ++op.framesWaited_;
    // Three calls give 0.3, 0.6 and 0.9; the fourth can activate.
    op.progress_ = 0.9f * static_cast<float>(op.framesWaited_) / ASYNC_LOAD_FRAMES;
    return;
  }
  op.progress_ = 0.9f;
  if (!op.allowSceneActivation) return;
  const std::string name = pendingAsyncName_;
  // The pending fields are cleared before the builder runs, so a load the builder requests is not
  // wiped afterwards; `keep` holds the operation alive for the last two writes.
  auto keep = pendingAsync_;
  pendingAsync_.reset();
  pendingAsyncName_.clear();
  LoadNow(name);
  keep->progress_ = 1.0f;
  keep->done_ = true;
}

void SceneManager::LoadNow(const std::string& name) {
  scene_.UnloadNonPersistent();
  active_ = name;
  ++loads_;
  const Builder builder = builders_[name];  // a copy: the builder may register scenes itself
  builder(scene_);
}

}  // namespace velora
