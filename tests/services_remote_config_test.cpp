#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"
#include "game/services/orvanta_game_config.hpp"
#include "game/services/remote_config_source.hpp"
#include "support/loopback_http_server.hpp"

using namespace velora;
using velora::test::LoopbackHttpServer;
using Origin = RemoteConfigSource::Origin;

namespace {

const std::string FIXTURES = std::string(VELORA_TEST_FIXTURES) + "/remote_config/";
// Built from FIXTURES, so it must stay below it: objects at namespace scope in one file are
// initialised in order of definition.
const std::string TUNED = FIXTURES + "tuned.json";

class RemoteConfigSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Storage::UseTemporaryDataFolder();
  }
  void TearDown() override { Log::SetEcho(true); }

  // Leaves a last good copy in the cache, as an earlier run would.
  static void FetchTunedOnce() {
    // A failed ASSERT leaves only this helper, not the test that called it, and it compiles only
    // in functions returning void. The log is cleared afterwards so that callers count just the
    // errors of their own fetch.
    ASSERT_EQ(RemoteConfigSource(TUNED, "").Fetch().origin, Origin::Source);
    Log::Clear();
  }
};

// value() returns its second argument when a key is absent, so a missing key shows as a mismatch
// and not as an exception. The size check catches values added or lost beyond the three named
// here.
void ExpectTuned(const nlohmann::json& values) {
  EXPECT_EQ(values.value("magnetRange", 0.0), 22.5);
  EXPECT_EQ(values.value("swordCount", 0), 6);
  EXPECT_EQ(values.value("startVehicle", ""), "Board");
  EXPECT_EQ(values.size(), 4u);
}

}  // namespace

TEST_F(RemoteConfigSourceTest, FileSourceIsDeliveredAndCached) {
  for (const std::string& location : {TUNED, "file://" + TUNED}) {
    SCOPED_TRACE(location);
    // Without this the second round would find the copy left by the first and prove nothing about
    // its own caching.
    Storage::Remove(RemoteConfigSource::CachePath());
    const auto delivery = RemoteConfigSource(location, "no-bundled-file.json").Fetch();
    EXPECT_EQ(delivery.origin, Origin::Source);
    ExpectTuned(delivery.values);
    const auto cached = Storage::ReadText(RemoteConfigSource::CachePath());
    ASSERT_TRUE(cached.has_value());
    // Compared as parsed JSON, so spacing and key order in the cache file do not matter.
    EXPECT_EQ(nlohmann::json::parse(*cached), delivery.values);
  }
  EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(RemoteConfigSourceTest, WithoutALocationTheBundledFileIsTheSource) {
  const auto delivery = RemoteConfigSource("", TUNED).Fetch();
  EXPECT_EQ(delivery.origin, Origin::Source);
  ExpectTuned(delivery.values);
  EXPECT_EQ(RemoteConfigSource::BundledPath("content"), "content/config/remote.json");
}

TEST_F(RemoteConfigSourceTest, BadSourcesFallBackToTheCacheThenToDefaults) {
  struct Case { std::string location; const char* why; };
  const Case cases[] = {
      {FIXTURES + "cut_off.json", "IS NOT JSON"},
      {FIXTURES + "list.json", "IS JSON OF THE WRONG SHAPE (AN ARRAY, NOT AN OBJECT)"},
      {FIXTURES + "missing.json", "IS MISSING"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    // Each case ends with a broken cache file, so the next one needs a new folder to start with no
    // cache.
    Storage::UseTemporaryDataFolder();

    // No cache yet: the built-in defaults, and one upper-case line naming the source.
    Log::Clear();
    auto delivery = RemoteConfigSource(c.location, "").Fetch();
    EXPECT_EQ(delivery.origin, Origin::Defaults);
    EXPECT_TRUE(delivery.values.is_object());
    EXPECT_TRUE(delivery.values.empty());
    ASSERT_EQ(Log::Errors().size(), 1u);
    // The whole line is compared, so it holds the location as given plus the reason, for example a
    // path ending in "missing.json IS MISSING".
    EXPECT_EQ(Log::Errors()[0], "REMOTE CONFIG FROM " + c.location + " " + c.why);
    EXPECT_FALSE(Storage::Exists(RemoteConfigSource::CachePath()));  // a bad source is never cached

    // With a last good copy: that copy.
    FetchTunedOnce();
    delivery = RemoteConfigSource(c.location, "").Fetch();
    EXPECT_EQ(delivery.origin, Origin::Cache);
    ExpectTuned(delivery.values);
    // Falling back to the cache does not hide the trouble: the bad source is still reported, once.
    EXPECT_EQ(Log::Errors().size(), 1u);

    // A broken cache counts as none.
    Log::Clear();
    // Cut off in the middle of a value. The fetch now has two failures to report, the source and
    // the cache, and the count below looks only for the cache line.
    ASSERT_TRUE(Storage::WriteTextAtomic(RemoteConfigSource::CachePath(), "{\"magnetRange\": "));
    delivery = RemoteConfigSource(c.location, "").Fetch();
    EXPECT_EQ(delivery.origin, Origin::Defaults);
    EXPECT_TRUE(delivery.values.empty());
    EXPECT_EQ(Log::ErrorCount("REMOTE CONFIG CACHE IS NOT JSON"), 1);
  }
}

TEST_F(RemoteConfigSourceTest, HttpSourceOnLoopbackIsDeliveredAndCached) {
  const std::string body = *Storage::ReadText(TUNED);
  {
    // The blocks build on each other: this one fills the cache that the next two fall back to.
    // Each server ends with its block, before the next one starts.
    LoopbackHttpServer server({200, body});
    ASSERT_TRUE(server.listening());
    const auto delivery = RemoteConfigSource(server.Url("/config.json"), "", 2000).Fetch();
    EXPECT_EQ(delivery.origin, Origin::Source);
    ExpectTuned(delivery.values);
    EXPECT_EQ(server.requestsSeen(), 1);
    EXPECT_TRUE(Log::Errors().empty());
  }
  {
    // The server answers, but not with the configuration: the copy from before.
    LoopbackHttpServer server({500, "oops"});
    const auto delivery = RemoteConfigSource(server.Url("/config.json"), "", 2000).Fetch();
    EXPECT_EQ(delivery.origin, Origin::Cache);
    ExpectTuned(delivery.values);
    EXPECT_EQ(Log::ErrorCount("IS UNREACHABLE (status 500)"), 1);
  }
  {
    Log::Clear();
    // Status 200 alone is not enough. The body is no JSON, so it must neither be delivered nor
    // replace the cached copy.
    LoopbackHttpServer server({200, "<html>portal</html>"});
    const auto delivery = RemoteConfigSource(server.Url("/config.json"), "", 2000).Fetch();
    EXPECT_EQ(delivery.origin, Origin::Cache);
    EXPECT_EQ(Log::ErrorCount("IS NOT JSON"), 1);
  }
}

TEST_F(RemoteConfigSourceTest, UnreachableUrlsGiveUpQuickly) {
  FetchTunedOnce();
  const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/c.json";
  // Takes the connection but gives no answer for up to 5000 ms. A fetch that waited for the server
  // would break the 3 second bound below, while the 300 ms limit leaves plenty of room for a slow
  // machine.
  LoopbackHttpServer silent({}, {.silent = true, .maxRequests = 2, .lifetimeMs = 5000});
  ASSERT_TRUE(silent.listening());
  for (const std::string& url : {closed, silent.Url("/c.json?token=SECRET")}) {
    SCOPED_TRACE(url);
    Log::Clear();
    // A steady clock cannot jump when the system time is adjusted, which would spoil the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    const auto delivery = RemoteConfigSource(url, "", 300).Fetch();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 3.0);  // bounded by the time limit, not by the server
    EXPECT_EQ(delivery.origin, Origin::Cache);
    ExpectTuned(delivery.values);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("IS UNREACHABLE"), std::string::npos);
    EXPECT_EQ(Log::Errors()[0].find("SECRET"), std::string::npos);  // the query is not logged
  }
}

TEST_F(RemoteConfigSourceTest, AValidButUselessConfigurationNeverReplacesTheLastGoodCopy) {
  Storage::UseTemporaryDataFolder();
  FetchTunedOnce();
  // Kept as raw text, so that even a rewrite with equal values but another layout would be
  // noticed.
  const std::string goodCopy = *Storage::ReadText(RemoteConfigSource::CachePath());
  struct Case { const char* text; const char* why; };
  const Case cases[] = {
      {R"({"unrelated": 1})", "GIVES NO VALUE THE GAME KNOWS"},
      {R"({"magnetRange": "far"})", "GIVES NO VALUE THE GAME KNOWS"},  // known key, wrong type
      {"{}", "GIVES NO VALUE THE GAME KNOWS"},
      {"7", "IS JSON OF THE WRONG SHAPE (A NUMBER, NOT AN OBJECT)"},
      {"{\"magnetRange\": ", "IS NOT JSON"},
  };
  const std::string source = Storage::DataPath("useless.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Every case reuses one path, so the expected log lines differ only in the reason.
    ASSERT_TRUE(Storage::WriteTextAtomic(source, c.text));
    Log::Clear();
    // KnownRemoteValueCount lets the source judge whether an object is of use. A "magnetRange"
    // holding "far" counts 0 and is refused, whereas 12.5 beside an unrelated key counts 1 and is
    // accepted.
    const auto delivery = RemoteConfigSource(source, "", 2000, &KnownRemoteValueCount).Fetch();
    EXPECT_EQ(delivery.origin, Origin::Cache);
    ExpectTuned(delivery.values);
    EXPECT_EQ(Log::ErrorCount(std::string("REMOTE CONFIG FROM ") + source + " " + c.why), 1);
    EXPECT_EQ(*Storage::ReadText(RemoteConfigSource::CachePath()), goodCopy);
  }
  // One known value is enough to be a configuration.
  ASSERT_TRUE(Storage::WriteTextAtomic(source, R"({"unrelated": 1, "magnetRange": 12.5})"));
  const auto delivery = RemoteConfigSource(source, "", 2000, &KnownRemoteValueCount).Fetch();
  EXPECT_EQ(delivery.origin, Origin::Source);
  // The accepted file replaces the cache although it holds fewer known values than the copy before
  // it.
  EXPECT_NE(*Storage::ReadText(RemoteConfigSource::CachePath()), goodCopy);
}
