#pragma once
// A template is an object tree built once and instantiated many times (a track piece, a coin,
// an opponent). The prototype lives outside every running scene and never receives hooks;
// instances are deep copies whose components are cloned through Component::Clone().
#include <functional>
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

 private:
  static Scene& Store();
  GameObject* root_ = nullptr;
};

}  // namespace velora
