/*
 * Checks the analytics log as a text file with one JSON object per line, written by Track and read
 * back by ReadAll. Each test starts in a new temporary data folder, so line counts start from
 * nothing. Time comes from a clock passed in where the test compares it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/storage/storage.hpp"
#include "game/services/analytics_log.hpp"

using namespace velora;
using nlohmann::json;

namespace {
std::chrono::system_clock::time_point At(long long millisSinceEpoch) {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(millisSinceEpoch));
}
}  // namespace

TEST(AnalyticsLogTest, EachTrackAppendsOneLineWithEventValuesAndTime) {
  Storage::UseTemporaryDataFolder();
  long long now = 1714555800250;  // 2024-05-01T09:30:00.250Z
  // The clock refers to now, so the change below moves the time of later lines: 0.250 s plus
  // 61.750 s is 62 s, which turns 09:30:00.250 into 09:31:02.000.
  const AnalyticsLog log([&] { return At(now); });
  log.Track("levelStarted", {{"level", 3}});
  now += 61750;
  log.Track("itemUnlocked", {{"name", "Board \"X\""}});
  log.Track("consentRevoked");
  log.Track("odd", 5);

  const auto text = Storage::ReadText(AnalyticsLog::Path());
  ASSERT_TRUE(text.has_value());
  // Compared as raw text, so the order of the keys and the absence of spaces are part of the
  // format.
  EXPECT_EQ(text->substr(0, text->find('\n')),
            R"({"event":"levelStarted","values":{"level":3},"time":"2024-05-01T09:30:00.250Z"})");

  const auto lines = AnalyticsLog::ReadAll();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1]["event"], "itemUnlocked");
  EXPECT_EQ(lines[1]["values"]["name"], "Board \"X\"");
  EXPECT_EQ(lines[1]["time"], "2024-05-01T09:31:02.000Z");
  EXPECT_EQ(lines[2]["values"], json::object());
  // Values are stored as an object in each case: none becomes an empty one, and a bare 5 is
  // wrapped under the key value.
  EXPECT_EQ(lines[3]["values"], json({{"value", 5}}));
}

TEST(AnalyticsLogTest, LinesFromEarlierRunsStayAndACutOffLineIsSkipped) {
  Storage::UseTemporaryDataFolder();
  ASSERT_TRUE(Storage::WriteTextAtomic(AnalyticsLog::Path(),
                                       "{\"event\":\"old\",\"values\":{},\"time\":\"x\"}\n{\"event\":\"cut"));
  // A crash left half a line without its end: only that line is lost, not the next event.
  const AnalyticsLog log;
  log.Track("levelCompleted", {{"level", 1}, {"score", 0}});
  const auto lines = AnalyticsLog::ReadAll();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "old");
  EXPECT_EQ(lines[1]["event"], "levelCompleted");
  EXPECT_EQ(lines[1]["values"]["score"], 0);
  log.Track("levelStarted", {{"level", 2}});
  EXPECT_EQ(AnalyticsLog::ReadAll().size(), 3u);
}

TEST(AnalyticsLogTest, InvalidTextInAValueIsReplacedNotThrown) {
  Storage::UseTemporaryDataFolder();
  const AnalyticsLog log;
  // The bytes ff and fe never occur in valid UTF-8, and the JSON library's default is to throw on
  // such text when writing it out.
  EXPECT_NO_THROW(log.Track("itemUnlocked", {{"name", std::string("bad\xff\xfe")}}));
  const auto lines = AnalyticsLog::ReadAll();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["values"]["name"].get<std::string>().substr(0, 3), "bad");
}

TEST(AnalyticsLogTest, TimeFormat) {
  EXPECT_EQ(AnalyticsLog::FormatTime(At(0)), "1970-01-01T00:00:00.000Z");
  // A leap day in a century year, with 999 ms that must be kept and not rounded up to the next
  // second.
  EXPECT_EQ(AnalyticsLog::FormatTime(At(951782400999)), "2000-02-29T00:00:00.999Z");
}
