/*
 * Reads three lists of content sets and resolves each content name to a component in a template
 * library. The sets keep bare pointers into those templates, so the libraries must outlive them.
 */
#include "game/track/content_sets_reader.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/storage/content_node.hpp"

namespace velora {

namespace {
std::vector<ContentSet> ReadSets(const ContentNode& root, const char* key, const std::vector<Template>& library) {
  std::vector<ContentSet> sets;
  for (const ContentNode& entry : root.Items(key)) {
    std::vector<TrackPieceContent*> contents;
    for (const std::string& name : entry.Strings("contents")) {
      TrackPieceContent* content = FindContent(library, name);
      // This also catches a template whose name matches but whose root has no TrackPieceContent.
      if (!content) entry.Fail("contents", "names no content of the library: " + name);
      // Repeated names are kept, which raises their odds: of A, A and B with one type,
      // GetRandomByType picks A two times in three.
      contents.push_back(content);
    }
    ContentSet set;
    set.Initialize(entry.Int("availableFromLevel"), entry.Bool("useInRandomizedList", true), std::move(contents));
    sets.push_back(std::move(set));
  }
  return sets;
}
}  // namespace

TrackPieceContent* FindContent(const std::vector<Template>& list, const std::string& name) {
  // The first template with the name decides the result, even if a later one shares it.
  for (const Template& t : list)
    if (t.name() == name) return t.root().GetComponent<TrackPieceContent>();
  return nullptr;
}

ContentSets ReadContentSets(const ContentNode& root, const std::vector<Template>& contents,
                            const std::vector<Template>& finishLineContents) {
  ContentSets sets;
  sets.normal = ReadSets(root, "normal", contents);
  sets.bonus = ReadSets(root, "bonus", contents);
  sets.finishLine = ReadSets(root, "finishLine", finishLineContents);
  return sets;
}

}  // namespace velora
