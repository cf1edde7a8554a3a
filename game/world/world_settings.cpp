/*
 * Turns the world's JSON into a WorldSettings value. LoadFile reads the text and hands it to
 * LoadJson with the path as the source name, so one parser serves both files and text in memory.
 * Bad content is thrown as a ContentError while reading and comes back to the caller as false and
 * a message.
 */
#include "game/world/world_settings.hpp"

#include <vector>

#include "engine/storage/content_node.hpp"
#include "engine/storage/storage.hpp"

namespace velora {

bool WorldSettings::LoadJson(std::string_view text, const std::string& sourceName, WorldSettings& out,
                             std::string& error) {
  try {
    const nlohmann::json json = ContentNode::ParseObject(text, sourceName);
    const ContentNode node(sourceName, json);
    // Values are gathered here and copied to `out` at the end, so a ContentError halfway through
    // leaves the caller's settings as they were.
    WorldSettings read;
    // The field's own value goes in as the fallback, which keeps the defaults in the struct alone.
    read.curvature = node.Float("curvature", read.curvature);
    if (node.Has("sun")) {
      const ContentNode sun = node.Object("sun");
      read.sunRotation = sun.Vector3("rotation", read.sunRotation);
      read.sunIntensity = sun.Float("intensity", read.sunIntensity);
    }
    read.ambientColor = node.Color("ambientColor", read.ambientColor);
    if (node.Has("backgroundAnchors")) {
      if (!node.Child("backgroundAnchors").value().is_array()) node.Fail("backgroundAnchors", "should be a list of [x, y, z]");
      for (const ContentNode& anchor : node.Items("backgroundAnchors")) read.backgroundAnchors.push_back(anchor.Vector3());
    }
    if (node.Has("finishSlowMotion")) {
      const ContentNode slow = node.Object("finishSlowMotion");
      read.finishSlowMotionDuration = slow.Float("duration", read.finishSlowMotionDuration);
      read.finishSlowMotionScale = slow.Float("slowDownScale", read.finishSlowMotionScale);
      if (read.finishSlowMotionDuration < 0.0f) slow.Fail("duration", "should not be negative");
      // 1 passes and leaves the speed as it is; 0 is refused.
      if (read.finishSlowMotionScale <= 0.0f || read.finishSlowMotionScale > 1.0f)
        slow.Fail("slowDownScale", "should be within (0, 1]");
    }
    out = read;
    return true;
  } catch (const ContentError& e) {
    error = e.what();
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
