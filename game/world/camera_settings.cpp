/*
 * Turns the camera's JSON into a CameraSettings, checking ranges as it reads. LoadFile gets the
 * text and LoadJson parses it, with ReadOrientation and StateFromName handling the framings and
 * the state names. A ContentError raised at any depth ends the read and becomes the error message.
 * Values start from the struct defaults, so the content needs to name only what differs.
 */
#include "game/world/camera_settings.hpp"

#include "engine/storage/content_node.hpp"
#include "engine/storage/storage.hpp"

#include <utility>

namespace velora {

// A field left out keeps its default: a node with only "distance": 9 still gets rotation (51, 0,
// 0) and field of view 41. The anchor is not read and stays null.
static CameraOrientation ReadOrientation(const ContentNode& node) {
  if (!node.value().is_object()) node.Fail(nullptr, "should be an object");
  const CameraOrientation defaults;
  CameraOrientation out;
  out.offset = node.Vector3("offset", defaults.offset);
  out.rotation = node.Vector3("rotation", defaults.rotation);
  out.distance = node.Float("distance", defaults.distance);
  out.fieldOfView = node.Float("fieldOfView", defaults.fieldOfView);
  // Both ends are excluded because a perspective projection needs tan(fov / 2) to be finite and
  // above zero.
  if (out.fieldOfView <= 0.0f || out.fieldOfView >= 180.0f) node.Fail("fieldOfView", "should be between 0 and 180 degrees");
  return out;
}

// Tries the states by number from 0 to STATE_COUNT - 1, so the enum has to stay contiguous with
// DailyReward last. `out` is not written when no name matches.
static bool StateFromName(const std::string& name, GameLogic::GameState& out) {
  for (int i = 0; i < CameraSettings::STATE_COUNT; ++i) {
    const auto state = static_cast<GameLogic::GameState>(i);
    if (name == GameLogic::GameStateName(state)) {
      out = state;
      return true;
    }
  }
  return false;
}

bool CameraSettings::LoadJson(std::string_view text, const std::string& sourceName, CameraSettings& out,
                              std::string& error) {
  try {
    const nlohmann::json json = ContentNode::ParseObject(text, sourceName);
    const ContentNode node(sourceName, json);
    // Filled on the side and copied to `out` after the last check, so a failure halfway cannot
    // leave a mix of old and new values.
    CameraSettings read;
    if (node.Has("orientations")) {
      const ContentNode orientations = node.Child("orientations");
      if (!orientations.value().is_object()) node.Fail("orientations", "should be an object of states");
      for (const auto& [name, orientation] : orientations.Members()) {
        GameLogic::GameState state;
        // Fail must not return here, since `state` is unset after a failed lookup and is used as
        // an index next.
        if (!StateFromName(name, state)) orientations.Fail(name.c_str(), "is not a game state");
        read.orientations[static_cast<size_t>(state)] = ReadOrientation(orientation);
      }
    }
    const auto special = [&](const char* key, CameraOrientation& into) {
      if (node.Has(key)) into = ReadOrientation(node.Child(key));
    };
    special("bonusLevelFinishOrientation", read.bonusLevelFinishOrientation);
    special("skinChangeMainMenuOrientation", read.skinChangeMainMenuOrientation);
    special("skinChangeLevelCompleteOrientation", read.skinChangeLevelCompleteOrientation);
    if (node.Has("speedLines")) {
      const ContentNode lines = node.Object("speedLines");
      SpeedLinesEffect& e = read.speedLines;
      e.startLifetime = lines.Float("startLifetime", e.startLifetime);
      e.startSpeed = lines.Float("startSpeed", e.startSpeed);
      e.startSize = lines.Float("startSize", e.startSize);
      e.radius = lines.Float("radius", e.radius);
      e.radiusThickness = lines.Float("radiusThickness", e.radiusThickness);
      e.ahead = lines.Float("ahead", e.ahead);
      e.cameraFadeNear = lines.Float("cameraFadeNear", e.cameraFadeNear);
      e.cameraFadeFar = lines.Float("cameraFadeFar", e.cameraFadeFar);
      e.maxParticles = lines.Int("maxParticles", e.maxParticles);
      if (e.startLifetime <= 0.0f) lines.Fail("startLifetime", "should be above 0");
      if (e.startSize <= 0.0f) lines.Fail("startSize", "should be above 0");
      if (e.radius < 0.0f) lines.Fail("radius", "should not be negative");
      if (e.radiusThickness < 0.0f || e.radiusThickness > 1.0f) lines.Fail("radiusThickness", "should be between 0 and 1");
      // Tested on the merged values: content that gives only "cameraFadeNear": 5 is refused,
      // because the far distance is still its default 0.
      if (e.cameraFadeNear < 0.0f || e.cameraFadeFar < e.cameraFadeNear)
        lines.Fail("cameraFadeFar", "should be at least 'cameraFadeNear', both not negative");
      if (e.maxParticles < 1) lines.Fail("maxParticles", "should be at least 1");
    }
    if (node.Has("follow")) {
      const ContentNode follow = node.Object("follow");
      // A misspelt rate is refused instead of quietly leaving the default in place. A new rate has
      // to be added both to this list and to the pairs below.
      follow.RefuseUnknownKeys({"pathTurn", "riderHeight", "sideways", "height", "pitchOffset"}, "is not a follow rate");
      CameraSettings::FollowRates& f = read.follow;
      for (auto [key, rate] : {std::pair{"pathTurn", &f.pathTurn}, std::pair{"riderHeight", &f.riderHeight},
                               std::pair{"sideways", &f.sideways}, std::pair{"height", &f.height},
                               std::pair{"pitchOffset", &f.pitchOffset}}) {
        *rate = follow.Float(key, *rate);
        // At rate 0 the Lerp weight rate * dt is 0 and the view would never follow that value.
        if (*rate <= 0.0f) follow.Fail(key, "should be above 0");
      }
    }
    out = read;
    return true;
  } catch (const ContentError& e) {
    error = e.what();
    return false;
  }
}

bool CameraSettings::LoadFile(const std::string& path, CameraSettings& out, std::string& error) {
  const auto text = Storage::ReadText(path);
  if (!text) {
    error = path + ": cannot be read";
    return false;
  }
  // The path doubles as the source name, so content errors name the file.
  return LoadJson(*text, path, out, error);
}

std::string CameraSettings::FilePath(const std::string& contentFolder) { return contentFolder + "/world/camera.json"; }

}  // namespace velora
