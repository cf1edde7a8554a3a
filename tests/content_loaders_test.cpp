// The track content's loaders, one per kind of file: each reads one file's root on its own and
// names the file and the field of bad data; the registry puts them together for one content
// folder, owns what they share, and a second registry over another folder shares nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/content_folder.hpp"
#include "engine/storage/content_node.hpp"
#include "game/items/environment_reader.hpp"
#include "game/items/prop_graphics_reader.hpp"
#include "game/racing/racer_templates.hpp"
#include "game/racing/skins/skin_content.hpp"
#include "game/track/content_caches.hpp"
#include "game/track/content_sets_reader.hpp"
#include "game/track/track_piece_library.hpp"
#include "game/track/tutorial_levels_reader.hpp"
#include "game/world/track_content.hpp"

using namespace velora;

namespace {

namespace fs = std::filesystem;

// A shipped file's JSON, to change one value of.
nlohmann::json Shipped(const std::string& relative) { return ContentNode::LoadFile(relative); }

// Runs a load and turns its ContentError into text. A load that passes gives "(accepted)", which
// matches none of the expected messages; another type of exception is not caught and fails the
// test.
std::string ErrorOf(const std::function<void()>& load) {
  try {
    load();
  } catch (const ContentError& error) {
    return error.what();
  }
  return "(accepted)";
}

TEST(ContentLoaders, EachKindOfFileIsReadOnItsOwnAndBadDataNamesTheFileAndTheField) {
  // The loaders under test resolve names in the shipped library, so the changed value is the one
  // thing wrong in each document.
  const TrackContent& shipped = TrackContent::Get();
  // A separate cache, and the list below, are passed to the environment and prop readers in place
  // of the registry's own.
  ContentCaches caches(ContentFolder::Get());
  std::vector<Template> kept;

  nlohmann::json pieces = Shipped("track/pieces.json");
  pieces["nodeSpacing"] = 0.5;
  nlohmann::json sets = Shipped("contents/sets.json");
  // Replaces one name inside the first set. The message expected below gives the path of the list,
  // normal[0].contents, and then the unknown name, not the index within the list.
  sets["normal"][0]["contents"][1] = "NoSuchContent";
  nlohmann::json tutorials = Shipped("track/tutorials.json");
  tutorials["Items"][1]["trackPieces"][0]["shape"] = "Hexagon";
  nlohmann::json environment = Shipped("environments/canyon.json");
  environment["variations"][0]["skybox"]["fogEnd"] = "far";
  nlohmann::json props = Shipped("track/default_props.json");
  // Copies a valid skin under an unknown key, so it is the key that gets refused and not the data
  // beneath it.
  props["props"]["crate"] = props["props"]["box"];
  nlohmann::json contents = Shipped("contents/wide_pipe.json");
  contents["Items"][2]["type"] = "Cones";
  nlohmann::json registry = Shipped("track/registry.json");
  registry["racers"]["driving"]["boostedThrottleShare"] = 2;
  nlohmann::json layers = Shipped("track/registry.json");
  // A second copy of registry.json, because the racers fault above would otherwise sit in the same
  // document and either one could be reported first.
  layers["groundLayers"][0] = "Lava";

  // The lambdas capture by reference and run in the loop below, while the documents they use are
  // still alive. The path given to each ContentNode is what the message must begin with; the data
  // itself comes from the changed JSON in memory.
  const struct {
    const char* kind;
    std::function<void()> load;
    std::string message;
  } cases[] = {
      {"pieces", [&] { TrackPieceLibrary::Build("content/track/pieces.json", ContentNode("content/track/pieces.json", pieces)); },
       "content/track/pieces.json: field 'nodeSpacing' should be at least 1"},
      {"sets", [&] { ReadContentSets(ContentNode("content/contents/sets.json", sets), shipped.contents, shipped.finishLineContents); },
       "content/contents/sets.json: field 'normal[0].contents' names no content of the library: NoSuchContent"},
      {"tutorials",
       [&] { ReadTutorialLevels(ContentNode("content/track/tutorials.json", tutorials), shipped.tutorialContents, shipped.contents); },
       "content/track/tutorials.json: field 'Items[1].trackPieces[0].shape' names no track shape"},
      {"environment", [&] { ReadEnvironment(ContentNode("content/environments/canyon.json", environment), *shipped.pieces, caches, kept); },
       "content/environments/canyon.json: field 'variations[0].skybox.fogEnd' should be a"},
      {"prop skins",
       [&] { ReadPropGraphics(ContentNode("content/track/default_props.json", props).Child("props"), "Test/", caches, kept); },
       "content/track/default_props.json: field 'props.crate' names no prop type with a skin"},
      {"contents", [&] { shipped.contentBuilder().BuildFile(ContentNode("content/contents/wide_pipe.json", contents)); },
       "content/contents/wide_pipe.json: field 'Items[2].type' names no content type: Cones"},
      {"racers", [&] { ReadRacerTemplates(ContentNode("content/track/registry.json", registry).Child("racers")); },
       "content/track/registry.json: field 'racers.driving.boostedThrottleShare' should be between 0 and 1"},
      {"registry", [&] { TrackContent::Load(ContentFolder::Get(), ContentNode("content/track/registry.json", layers)); },
       "content/track/registry.json: field 'groundLayers' names no layer: Lava"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Looks for a substring, so a row may give just the start of a message, as the fogEnd one
    // does. The load runs a second time only when the check fails and the text is printed.
    EXPECT_NE(ErrorOf(c.load).find(c.message), std::string::npos) << ErrorOf(c.load);
  }
}

// Reads the unchanged files one at a time and compares the results with the registry's, so a
// loader that depended on something the registry does around it would show a difference.
TEST(ContentLoaders, TheShippedFilesReadOnTheirOwnGiveWhatTheRegistryHolds) {
  const TrackContent& shipped = TrackContent::Get();
  const nlohmann::json setsJson = Shipped("contents/sets.json");
  const ContentSets sets = ReadContentSets(ContentNode("content/contents/sets.json", setsJson), shipped.contents,
                                           shipped.finishLineContents);
  // The sizes have to agree before the loop, since it uses one index for both lists.
  ASSERT_EQ(sets.normal.size(), shipped.trackPieceContentSets.size());
  for (size_t i = 0; i < sets.normal.size(); ++i) {
    EXPECT_EQ(sets.normal[i].availableFromLevel, shipped.trackPieceContentSets[i].availableFromLevel);
    // Both sides take their contents from the same shipped library, which is passed to the reader
    // above, so the entries can be compared directly.
    EXPECT_EQ(sets.normal[i].contents, shipped.trackPieceContentSets[i].contents);
  }
  EXPECT_EQ(sets.bonus.size(), shipped.bonusLevelContentSets.size());
  EXPECT_EQ(sets.finishLine.size(), shipped.finishLineContentSets.size());

  const nlohmann::json tutorialsJson = Shipped("track/tutorials.json");
  const std::vector<Level> tutorials =
      ReadTutorialLevels(ContentNode("content/track/tutorials.json", tutorialsJson), shipped.tutorialContents, shipped.contents);
  ASSERT_EQ(tutorials.size(), shipped.tutorialLevels.size());
  for (size_t i = 0; i < tutorials.size(); ++i) {
    EXPECT_EQ(tutorials[i].name, shipped.tutorialLevels[i].name);
    // Fatal on a mismatch, because the inner loop indexes both lists of pieces with p.
    ASSERT_EQ(tutorials[i].trackPieces.size(), shipped.tutorialLevels[i].trackPieces.size());
    for (size_t p = 0; p < tutorials[i].trackPieces.size(); ++p)
      EXPECT_EQ(tutorials[i].trackPieces[p].content, shipped.tutorialLevels[i].trackPieces[p].content);
  }

  const nlohmann::json contentsJson = Shipped("contents/wide_pipe.json");
  const std::vector<Template> contents = shipped.contentBuilder().BuildFile(ContentNode("content/contents/wide_pipe.json", contentsJson));
  ASSERT_FALSE(contents.empty());
  // Index i lines up only while the contents of wide_pipe.json come first in the registry's list;
  // loading another file ahead of it would break this comparison. The templates are built anew, so
  // names are compared.
  for (size_t i = 0; i < contents.size(); ++i) EXPECT_EQ(contents[i].name(), shipped.contents[i].name());

  ContentCaches caches(ContentFolder::Get());
  std::vector<Template> kept;
  const nlohmann::json canyonJson = Shipped("environments/canyon.json");
  const std::unique_ptr<Environment> canyon =
      ReadEnvironment(ContentNode("content/environments/canyon.json", canyonJson), *shipped.pieces, caches, kept);
  const Environment* registered = nullptr;
  // Matches by name, so the position of the canyon among the registered environments does not
  // matter; no match leaves the pointer null for the check below.
  for (const auto& e : shipped.environments)
    if (e->name == canyon->name) registered = e.get();
  ASSERT_NE(registered, nullptr) << canyon->name;
  ASSERT_EQ(canyon->environmentVariations.size(), registered->environmentVariations.size());
  EXPECT_EQ(canyon->environmentVariations[0].environmentProps.size(), registered->environmentVariations[0].environmentProps.size());
  EXPECT_EQ(canyon->environmentVariations[0].skybox.fogEnd, registered->environmentVariations[0].skybox.fogEnd);
}

// A copy of the shipped content in a temporary folder, with one file changed.
class SecondContentFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("velora_second_content_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    // Copying over files that already exist is an error with these options, which is why the
    // folder is removed first.
    fs::copy(ContentFolder::Get(), folder_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a registry reads it. The old content is replaced.
  void Write(const std::string& relative, const nlohmann::json& json) { std::ofstream(folder_ / relative) << json.dump(2); }
  fs::path folder_;
};

// Holds three registries at once: one loaded here from the shipped folder, one from the changed
// copy, and the process's own from Get.
TEST_F(SecondContentFolder, ARegistryOverAnotherFolderSeesOnlyItsOwnDataAndFreesItsCachesWhenDropped) {
  nlohmann::json registry = ContentNode::LoadFile(folder_.string(), "track/registry.json");
  // Copied into a string before the next line overwrites the JSON value it came from.
  const std::string firstName = registry["userNames"][0];
  registry["userNames"][0] = "Wobbler";
  Write("track/registry.json", registry);
  nlohmann::json canyon = ContentNode::LoadFile(folder_.string(), "environments/canyon.json");
  const float shippedFog = canyon["variations"][0]["skybox"]["fogEnd"];
  // The checks below add the same 123 to the same float, and a float fits exactly in the double
  // that JSON stores, so exact comparison works.
  canyon["variations"][0]["skybox"]["fogEnd"] = shippedFog + 123.0f;
  Write("environments/canyon.json", canyon);

  const std::unique_ptr<TrackContent> first = TrackContent::Load(ContentFolder::Get());
  // Not const, unlike the first, because it is dropped partway through the test.
  std::unique_ptr<TrackContent> second = TrackContent::Load(folder_.string());
  EXPECT_EQ(first->userNames.front(), firstName);
  EXPECT_EQ(second->userNames.front(), "Wobbler");
  auto canyonOf = [](const TrackContent& content) -> const Environment& {
    for (const auto& e : content.environments)
      if (e->name == "Canyon") return *e;
    // Not a fatal check: those return without a value, which a lambda returning a reference cannot
    // do. The failure is recorded and the first environment stands in so the lambda can return.
    ADD_FAILURE() << "no Canyon";
    return *content.environments.front();
  };
  EXPECT_EQ(canyonOf(*first).environmentVariations[0].skybox.fogEnd, shippedFog);
  EXPECT_EQ(canyonOf(*second).environmentVariations[0].skybox.fogEnd, shippedFog + 123.0f);
  // Neither load may alter the content that the rest of the process reads.
  EXPECT_EQ(canyonOf(TrackContent::Get()).environmentVariations[0].skybox.fogEnd, shippedFog) << "the process's content";

  // Nothing is shared between the two: their pieces, materials and coloured meshes are their own.
  EXPECT_NE(first->pieces.get(), second->pieces.get());
  EXPECT_NE(first->caches->vertexColorMaterial(), second->caches->vertexColorMaterial());
  EXPECT_EQ(first->caches->folder(), ContentFolder::Get());
  EXPECT_EQ(second->caches->folder(), folder_.string());
  const MeshRenderer* firstProp = canyonOf(*first).environmentVariations[0].environmentProps.front()->gameObject().GetComponent<MeshRenderer>();
  const MeshRenderer* secondProp =
      canyonOf(*second).environmentVariations[0].environmentProps.front()->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(firstProp, nullptr);
  ASSERT_NE(secondProp, nullptr);
  // Compares the pointers, not the shapes: the same decoration must have a mesh of its own in each
  // registry.
  EXPECT_NE(firstProp->mesh, secondProp->mesh);

  // Dropping a registry frees what its caches and templates held.
  ASSERT_GT(second->caches->size(), 0u);
  // Weak pointers watch the objects without keeping them alive. The shared pointer returned here
  // is gone by the end of the statement, so the check that it has not expired shows that the cache
  // itself holds the mesh.
  const std::weak_ptr<const Mesh> coloured = second->caches->ColoredMesh("Box", Vec4(0.8f, 0.5f, 0.2f, 1.0f));
  const std::weak_ptr<Material> material = second->caches->vertexColorMaterial();
  // Taken before the drop because secondProp belongs to the second registry and must not be used
  // once that is gone.
  const std::weak_ptr<const Mesh> decoration = secondProp->mesh;
  ASSERT_FALSE(coloured.expired());
  // Expiry below needs the registry to have been the last owner; a shared pointer kept anywhere
  // else, even in this test, would make the checks fail.
  second.reset();
  EXPECT_TRUE(coloured.expired());
  EXPECT_TRUE(material.expired());
  EXPECT_TRUE(decoration.expired());
  EXPECT_FALSE(firstProp->mesh == nullptr) << "the other registry keeps its own";
}

// Does for the process-wide content what the test above does for a registry of its own, and covers
// the skins too, which have a separate Get and Release.
TEST(ContentLoaders, ReleasingTheProcesssContentFreesWhatItOwnedAndTheNextGetReadsItAfresh) {
  const TrackContent& track = TrackContent::Get();
  const std::weak_ptr<Material> trackMaterial = track.caches->vertexColorMaterial();
  const std::weak_ptr<const Mesh> coloured = track.caches->ColoredMesh("Box", Vec4(0.8f, 0.5f, 0.2f, 1.0f));
  const std::weak_ptr<const TrackPieceLibrary::LazyGeometry> pieceGeometry =
      track.pieces->shape(TrackPieceTypes::TrackShapeType::WidePipe).lazy;
  // Stored straight into a weak pointer, like the others, so the test does not keep alive what it
  // expects to be freed.
  const std::weak_ptr<Material> skinMaterial = SkinContent::Get().vertexColor;
  ASSERT_FALSE(trackMaterial.expired());
  ASSERT_FALSE(pieceGeometry.expired());
  ASSERT_FALSE(skinMaterial.expired());
  // Copied as a number because the track reference must not be used after Release.
  const size_t environments = track.environments.size();

  TrackContent::Release();
  // The two kinds of content are released separately; releasing the track does not stand in for
  // releasing the skins.
  SkinContent::Release();
  EXPECT_TRUE(trackMaterial.expired());
  EXPECT_TRUE(coloured.expired());
  EXPECT_TRUE(pieceGeometry.expired());
  EXPECT_TRUE(skinMaterial.expired());

  // A new reference is needed, since this call loads the content again. It also leaves the content
  // loaded for tests that run later in the same process.
  const TrackContent& again = TrackContent::Get();
  EXPECT_EQ(again.environments.size(), environments);
  EXPECT_FALSE(again.caches->vertexColorMaterial() == nullptr);
  // Get loads the skins again as well, and a catalog with entries shows that the reload really
  // read data.
  EXPECT_FALSE(SkinContent::Get().catalog.allSkins.empty());
}

}  // namespace
