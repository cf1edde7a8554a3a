#pragma once
// One environment file of content/environments/: its name, its variations (sky, palette,
// track colour, side decoration, far scenery, label and vignette colours) and its prop skins.
#include <memory>
#include <vector>

#include "engine/scene/template.hpp"
#include "game/track/environment.hpp"

namespace velora {

class ContentCaches;
class ContentNode;
class TrackPieceLibrary;

// `root` is the file's root. The decoration and skin templates go to `kept`, which must
// outlive the environment; sky textures are read from the caches' folder. Throws ContentError
// naming the file and the field on bad data.
std::unique_ptr<Environment> ReadEnvironment(const ContentNode& root, const TrackPieceLibrary& pieces, ContentCaches& caches,
                                             std::vector<Template>& kept);

}  // namespace velora
