#pragma once
// A template is an object tree built once and instantiated many times (a track piece, a coin,
// an opponent). The prototype lives outside every running scene and never receives hooks;
// instances are deep copies whose components are cloned through Component::Clone(). Copies of a
// template share its prototype, which is freed with the last of them, so content loaded again
// (another registry, another content folder) does not pile up prototypes.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace velora {

class GameObject;
class Scene;

class Template {
 public:
  Template() = default;
  // Builds the prototype tree once: `build` receives the switched-on root object to fill.
  static Template Build(const std::string& name, const std::function<void(GameObject& root)>& build);

  bool valid() const { return root_ != nullptr; }
  GameObject& root() const { return *root_; }
  const std::string& name() const;

  // Objects held by the prototypes of every template alive.
  static size_t storedObjectCount();

 private:
  static Scene& Store();
  static void Free(GameObject* root);
  std::shared_ptr<GameObject> root_;
};

}  // namespace velora
