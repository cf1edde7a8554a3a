#include "game/economy/economy_catalog.hpp"

#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/ui_model_view.hpp"

namespace velora {
namespace {

EconomyCatalog& Empty() {
  static EconomyCatalog none;
  return none;
}
EconomyCatalog*& Installed() {
  static EconomyCatalog* catalog = &Empty();
  return catalog;
}

}  // namespace

EconomyCatalog& EconomyCatalog::Current() { return *Installed(); }
void EconomyCatalog::SetCurrent(EconomyCatalog* catalog) { Installed() = catalog ? catalog : &Empty(); }

GameObject* EconomyCatalog::ShowUiModel(const std::string& name, UiModelView& view, GameObject* standIn, bool turning) {
  Transform& holder = view.transform();
  std::vector<GameObject*> old;
  for (int i = 0; i < holder.childCount(); ++i) old.push_back(&holder.GetChild(i)->gameObject());
  for (GameObject* model : old) {
    model->SetActive(false);  // out of the view's framing at once; gone at the frame's end
    model->scene().Destroy(model);
  }
  GameObject* model = CreateUiModel(name, holder);
  if (model) view.Adopt(*model);
  view.turnSpeed = turning ? 40.0f : 0.0f;
  view.turnAngle = 0.0f;
  // The model fills its slot, not its loose bounding sphere: a board or a carpet is long and flat.
  view.shot.fit = turning ? ModelShot::Fit::Turning : ModelShot::Fit::Box;
  if (standIn) standIn->SetActive(model == nullptr);
  return model;
}

}  // namespace velora
