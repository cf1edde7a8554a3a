/*
 * Fills a scene with a grid of models copied from the skin catalog, then adds a camera and a sun
 * to picture them. Build checks the requested kind, fetches the catalog and hands it to one of two
 * builders. Both place copies, so the catalog's skins serve only as templates, and both put
 * characters in position through Seat. Each builder calls SetUpView last, because the height the
 * camera aims at follows from the number of rows. The pose sheet stops each animator it finds once
 * the pose is chosen, while the vehicle sheet leaves them as set up.
 */
#include "skin_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_component.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_primitives.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/storage/content_node.hpp"
#include "game/racing/pawn_skeleton.hpp"
#include "game/racing/rider_parameters.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/racing/skins/skin_content.hpp"

namespace velora {
namespace {

// The shader globals are shared by all materials, so curvature and fog are zeroed here for the
// whole picture. A long distance with a narrow field of view keeps perspective slight, so models
// at the edges look much like those in the middle.
void SetUpView(Scene& scene, const Vec3& target, float distance, float fieldOfView) {
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, 0.0f);
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE_SIDEWAYS, 0.0f);
  Material::SetGlobalFloat(ShaderGlobals::FOG_END, 0.0f);
  GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.tag = "MainCamera";
  const float pitch = 8.0f;
  const Quat rotation = math::Euler(pitch, 0.0f, 0.0f);
  // Steps back from the target along the tilted view direction, which keeps the target in the
  // centre. At distance 150 and pitch 8 the camera ends up about 149 back and 21 above it.
  cameraObject.transform().SetLocalPosition(target - rotation * Vec3(0.0f, 0.0f, distance));
  cameraObject.transform().SetLocalRotation(rotation);
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = fieldOfView;
  camera.farClipPlane = distance * 4.0f;
  GameObject& sun = scene.CreateGameObject("Sun");
  sun.transform().SetLocalEulerAngles(Vec3(45.0f, -30.0f, 0.0f));
  sun.AddComponent<Light>().intensity = 0.75f;
}

// Puts a copy of the rider under the seat's transform and returns the copy, which the scene owns.
// The rider's own object must carry a CharSkin, as the lookup is dereferenced unchecked.
CharSkin& Seat(Scene& scene, const CharSkin& rider, Transform& seat) {
  GameObject& copy = scene.Instantiate(rider.gameObject(), &seat);
  copy.transform().SetLocalPosition(Vec3(0.0f));
  CharSkin& skin = *copy.GetComponent<CharSkin>();
  // The holder is assigned before Setup runs, so Setup can already find it.
  skin.parentHolder = &seat;
  skin.Setup(nullptr);
  return skin;
}

// Vehicles stand in rows one above the other, each on a slab of ground, so that none hides
// another and all are seen alike.
void BuildVehicles(Scene& scene, const SkinCatalog& catalog) {
  const int columns = 4;
  const float spacingX = 10.5f, spacingY = 8.0f;
  const int count = static_cast<int>(catalog.allSkins.size());
  // Rounds up, so a part-filled last row still counts: 9 skins in 4 columns give (9 + 3) / 4 = 3
  // rows.
  const int rows = (count + columns - 1) / columns;
  const MeshPtr slab = MeshPrimitives::Box(Vec3(9.0f, 0.3f, 7.0f), Vec4(0.86f, 0.88f, 0.92f, 1.0f));
  const MaterialPtr slabMaterial = std::make_shared<Material>("SheetGround", "Scenery");
  for (int i = 0; i < count; ++i) {
    const PawnSkin& templateSkin = *catalog.allSkins[static_cast<size_t>(i)];
    // Centres the columns on x = 0: the four stand at -15.75, -5.25, 5.25 and 15.75. Rows fill
    // from the top, with the last one at y = 0.
    const float x = (static_cast<float>(i % columns) - 0.5f * (columns - 1)) * spacingX;
    const float y = static_cast<float>(rows - 1 - i / columns) * spacingY;
    GameObject& ground = scene.CreateGameObject("Slab");
    // Half the slab's thickness lower, so its top face is level with the vehicle's origin.
    ground.transform().SetLocalPosition(Vec3(x, y - 0.15f, 0.0f));
    MeshRenderer& r = ground.AddComponent<MeshRenderer>();
    r.mesh = slab;
    r.sharedMaterial = slabMaterial;
    GameObject& copy = scene.Instantiate(templateSkin.gameObject());
    copy.transform().SetLocalPosition(Vec3(x, y, 0.0f));
    copy.transform().SetLocalRotation(math::Euler(0.0f, 215.0f, 0.0f));
    PawnSkin& skin = *copy.GetComponent<PawnSkin>();
    skin.Setup(nullptr);
    // Each vehicle with a different rider, so the sheet shows them all riding.
    const CharSkin& rider = *catalog.allCharSkins[static_cast<size_t>(i) % catalog.allCharSkins.size()];
    // These are the copy's seats, not the template's, so the riders hang under the vehicle that is
    // shown. All seats of one vehicle get the same character, in the posture that vehicle asks for
    // and with each seat's own cycle offset.
    for (const PawnSkin::PawnHolder& seat : skin.charSkinHolders) {
      CharSkin& seated = Seat(scene, rider, *seat.transform);
      seated.SetAnimatorInteger(RiderParameters::POSTURE_ID, static_cast<int>(skin.characterPosition));
      seated.SetAnimatorFloat(RiderParameters::CYCLE_OFFSET, seat.animationOffset);
    }
  }
  // Aims at the middle row height plus 1.5 for the models standing above their origins; 3 rows
  // give 8 + 1.5 = 9.5. Distance and field of view are fixed, so a much larger catalog needs them
  // changed by hand.
  SetUpView(scene, Vec3(0.0f, 0.5f * (rows - 1) * spacingY + 1.5f, 0.0f), 150.0f, 17.0f);
}

// The pose columns: each riding posture, the flail and the tuck, the grab, every win and lose.
struct Pose {
  const char* state;
  // A fraction of the state's length, not seconds: 0.4 is 40 percent of the way through.
  float normalizedTime;
};

void BuildPoses(Scene& scene, const SkinCatalog& catalog) {
  const Pose poses[] = {{"Ride0", 0.0f}, {"Ride1", 0.0f}, {"Ride2", 0.0f}, {"Ride3", 0.0f}, {"Ride4", 0.0f},
                        {"Ride5", 0.0f}, {"Ride6", 0.0f}, {"Flail", 0.0f}, {"Flip", 0.0f}, {"Grab0", 0.4f},
                        {"Land1", 0.25f}, {"Win0", 0.5f}, {"Win1", 0.0f}, {"Win2", 0.0f}, {"Win3", 0.5f},
                        {"Win4", 0.43f}, {"Win5", 0.2f}, {"Win6", 0.0f}, {"Lose0", 0.0f}, {"Lose1", 0.0f},
                        {"Lose2", 0.0f}};
  // Taken from the table, so a new entry adds a column and the grid stays centred. The camera's
  // distance does not follow.
  const int columns = static_cast<int>(sizeof poses / sizeof poses[0]);
  const float spacingX = 4.2f, spacingY = 5.2f;
  const int rows = static_cast<int>(catalog.allCharSkins.size());
  for (int r = 0; r < rows; ++r) {
    const CharSkin& rider = *catalog.allCharSkins[static_cast<size_t>(r)];
    for (int c = 0; c < columns; ++c) {
      const float x = (static_cast<float>(c) - 0.5f * (columns - 1)) * spacingX;
      const float y = static_cast<float>(rows - 1 - r) * spacingY;
      GameObject& holder = scene.CreateGameObject("Cell");
      holder.transform().SetLocalPosition(Vec3(x, y, 0.0f));
      holder.transform().SetLocalRotation(math::Euler(0.0f, 200.0f, 0.0f));
      CharSkin& posed = Seat(scene, rider, holder.transform());
      AnimatorComponent* animator = posed.skeleton ? posed.skeleton->animator : nullptr;
      // A character without a skeleton or animator keeps its cell unposed, so the later columns
      // stay aligned.
      if (!animator) continue;
      // Held: no transition and no time, so the sheet shows the pose itself.
      animator->animator().Play(poses[c].state, poses[c].normalizedTime);
      // Play has to come first, as it chooses the state and time to hold. ApplyPose is called by
      // hand at the end, when both are settled.
      animator->animator().SetEnabled(false);
      animator->ApplyPose();
    }
  }
  SetUpView(scene, Vec3(0.0f, 0.5f * (rows - 1) * spacingY + 1.6f, 0.0f), 160.0f, 27.0f);
}

}  // namespace

// An unknown kind is refused before the scene or the content is touched. A ContentError becomes
// the message in `error`; other exceptions pass through to the caller.
bool SkinSheet::Build(Scene& scene, const std::string& kind, std::string& error) {
  if (kind != VEHICLES && kind != POSES) {
    error = std::string("--sheet takes ") + VEHICLES + " or " + POSES + ", not \"" + kind + "\"";
    return false;
  }
  try {
    const SkinCatalog& catalog = SkinContent::Get().catalog;
    if (kind == VEHICLES)
      BuildVehicles(scene, catalog);
    else
      BuildPoses(scene, catalog);
  } catch (const ContentError& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace velora
