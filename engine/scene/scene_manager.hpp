#pragma once
// Scenes by name. A scene is made by a registered builder that fills the (emptied) object world.
// Loading replaces every non-persistent object. Synchronous loads requested during a frame take
// effect at its end; asynchronous loads report progress and can hold back activation.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace velora {

class Scene;

class AsyncOperation {
 public:
  float progress() const { return progress_; }  // stops at 0.9 while activation is held back
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  int framesWaited_ = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Scene& scene) : scene_(scene) {}

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }

  // Returns false (and logs) for an unknown scene.
  bool LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  const std::string& activeSceneName() const { return active_; }
  int loadCount() const { return loads_; }

  // Engine loop: called at the end of each frame, outside every iteration.
  void ProcessPending();
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }

  // The manager of the running engine (game code reaches scene loading through it).
  static SceneManager& Current();
  static void SetCurrent(SceneManager* manager);

 private:
  void LoadNow(const std::string& name);

  Scene& scene_;
  std::map<std::string, Builder> builders_;
  std::string active_;
  std::string pendingSync_;
  std::string pendingAsyncName_;
  std::shared_ptr<AsyncOperation> pendingAsync_;
  bool inFrame_ = false;
  int loads_ = 0;
};

}  // namespace velora
