#include "game/world/world_settings.hpp"

#include "engine/storage/storage.hpp"
#include "game/world/world_content_reader.hpp"

namespace velora {

using namespace world_content;

bool WorldSettings::LoadJson(std::string_view text, const std::string& sourceName, WorldSettings& out,
                             std::string& error) {
  try {
    const Json json = ParseObject(text);
    WorldSettings read;
    read.curvature = ReadFloat(json, "curvature", "", read.curvature);
    if (json.contains("sun")) {
      const Json& sun = ReadObject(json, "sun", "");
      read.sunRotation = ReadVec3(sun, "rotation", "sun", read.sunRotation);
      read.sunIntensity = ReadFloat(sun, "intensity", "sun", read.sunIntensity);
    }
    read.ambientColor = ReadColor(json, "ambientColor", "", read.ambientColor);
    if (json.contains("backgroundAnchors")) {
      const Json& anchors = json["backgroundAnchors"];
      if (!anchors.is_array()) throw ContentError("field 'backgroundAnchors' should be a list of [x, y, z]");
      for (size_t i = 0; i < anchors.size(); ++i) {
        const Json holder = Json{{"anchor", anchors[i]}};
        read.backgroundAnchors.push_back(
            ReadVec3(holder, "anchor", "backgroundAnchors[" + std::to_string(i) + "]", Vec3(0.0f)));
      }
    }
    if (json.contains("finishSlowMotion")) {
      const Json& slow = ReadObject(json, "finishSlowMotion", "");
      read.finishSlowMotionDuration = ReadFloat(slow, "duration", "finishSlowMotion", read.finishSlowMotionDuration);
      read.finishSlowMotionScale = ReadFloat(slow, "slowDownScale", "finishSlowMotion", read.finishSlowMotionScale);
      if (read.finishSlowMotionDuration < 0.0f)
        throw ContentError("field 'finishSlowMotion.duration' should not be negative");
      if (read.finishSlowMotionScale <= 0.0f || read.finishSlowMotionScale > 1.0f)
        throw ContentError("field 'finishSlowMotion.slowDownScale' should be within (0, 1]");
    }
    out = read;
    return true;
  } catch (const ContentError& e) {
    error = sourceName + ": " + e.what();
    return false;
  }
}

bool WorldSettings::LoadFile(const std::string& path, WorldSettings& out, std::string& error) {
  const auto text = Storage::ReadText(path);
  if (!text) {
    error = path + ": cannot be read";
    return false;
  }
  return LoadJson(*text, path, out, error);
}

std::string WorldSettings::FilePath(const std::string& contentFolder) { return contentFolder + "/world/world.json"; }

}  // namespace velora
