#pragma once
// The props' skins by prop type, as content/track/default_props.json's "props" and each
// environment's "props" give them: one model of primitive parts per type at the prop's unit
// size, with the sounds, impacts and break pieces the skin names.
#include <string>
#include <vector>

#include "engine/scene/template.hpp"
#include "game/track/environment.hpp"

namespace velora {

class ContentCaches;
class ContentNode;

// `props` is the object of skins by type ("box", "roadBlocker", ...); the skins' templates,
// named `prefix` + type, go to `kept`, which must outlive the graphics. Throws ContentError
// naming the file and the field on bad data.
Environment::PropGraphics ReadPropGraphics(const ContentNode& props, const std::string& prefix, ContentCaches& caches,
                                           std::vector<Template>& kept);

}  // namespace velora
