#include "game/world/camera_settings.hpp"

#include "engine/storage/storage.hpp"
#include "game/world/world_content_reader.hpp"

namespace velora {

using namespace world_content;

static CameraOrientation ReadOrientation(const Json& json, const std::string& path) {
  if (!json.is_object()) throw ContentError("field '" + path + "' should be an object");
  const CameraOrientation defaults;
  CameraOrientation out;
  out.offset = ReadVec3(json, "offset", path, defaults.offset);
  out.rotation = ReadVec3(json, "rotation", path, defaults.rotation);
  out.distance = ReadFloat(json, "distance", path, defaults.distance);
  out.fieldOfView = ReadFloat(json, "fieldOfView", path, defaults.fieldOfView);
  if (out.fieldOfView <= 0.0f || out.fieldOfView >= 180.0f)
    throw ContentError("field '" + Join(path, "fieldOfView") + "' should be between 0 and 180 degrees");
  return out;
}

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
    const Json json = ParseObject(text);
    CameraSettings read;
    const auto orientations = json.find("orientations");
    if (orientations != json.end()) {
      if (!orientations->is_object()) throw ContentError("field 'orientations' should be an object of states");
      for (auto it = orientations->begin(); it != orientations->end(); ++it) {
        GameLogic::GameState state;
        if (!StateFromName(it.key(), state))
          throw ContentError("field 'orientations." + it.key() + "' is not a game state");
        read.orientations[static_cast<size_t>(state)] = ReadOrientation(it.value(), "orientations." + it.key());
      }
    }
    const auto special = [&](const char* key, CameraOrientation& into) {
      const auto it = json.find(key);
      if (it != json.end()) into = ReadOrientation(*it, key);
    };
    special("bonusLevelFinishOrientation", read.bonusLevelFinishOrientation);
    special("skinChangeMainMenuOrientation", read.skinChangeMainMenuOrientation);
    special("skinChangeLevelCompleteOrientation", read.skinChangeLevelCompleteOrientation);
    const auto lines = json.find("speedLines");
    if (lines != json.end()) {
      if (!lines->is_object()) throw ContentError("field 'speedLines' should be an object");
      SpeedLinesEffect& e = read.speedLines;
      e.startLifetime = ReadFloat(*lines, "startLifetime", "speedLines", e.startLifetime);
      e.startSpeed = ReadFloat(*lines, "startSpeed", "speedLines", e.startSpeed);
      e.startSize = ReadFloat(*lines, "startSize", "speedLines", e.startSize);
      e.radius = ReadFloat(*lines, "radius", "speedLines", e.radius);
      e.radiusThickness = ReadFloat(*lines, "radiusThickness", "speedLines", e.radiusThickness);
      e.ahead = ReadFloat(*lines, "ahead", "speedLines", e.ahead);
      e.cameraFadeNear = ReadFloat(*lines, "cameraFadeNear", "speedLines", e.cameraFadeNear);
      e.cameraFadeFar = ReadFloat(*lines, "cameraFadeFar", "speedLines", e.cameraFadeFar);
      e.maxParticles = ReadInt(*lines, "maxParticles", "speedLines", e.maxParticles);
      if (e.startLifetime <= 0.0f) throw ContentError("field 'speedLines.startLifetime' should be above 0");
      if (e.startSize <= 0.0f) throw ContentError("field 'speedLines.startSize' should be above 0");
      if (e.radius < 0.0f) throw ContentError("field 'speedLines.radius' should not be negative");
      if (e.radiusThickness < 0.0f || e.radiusThickness > 1.0f)
        throw ContentError("field 'speedLines.radiusThickness' should be between 0 and 1");
      if (e.cameraFadeNear < 0.0f || e.cameraFadeFar < e.cameraFadeNear)
        throw ContentError("field 'speedLines.cameraFadeFar' should be at least 'cameraFadeNear', both not negative");
      if (e.maxParticles < 1) throw ContentError("field 'speedLines.maxParticles' should be at least 1");
    }
    out = read;
    return true;
  } catch (const ContentError& e) {
    error = sourceName + ": " + e.what();
    return false;
  }
}

bool CameraSettings::LoadFile(const std::string& path, CameraSettings& out, std::string& error) {
  const auto text = Storage::ReadText(path);
  if (!text) {
    error = path + ": cannot be read";
    return false;
  }
  return LoadJson(*text, path, out, error);
}

std::string CameraSettings::FilePath(const std::string& contentFolder) { return contentFolder + "/world/camera.json"; }

}  // namespace velora
