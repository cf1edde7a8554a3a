/*
 * Appends to a file in a temporary data folder and reads the whole file back, so the bytes on disk
 * are checked as well as the returned result. The first test covers appends that succeed, the
 * second a parent folder that does not exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"

using namespace velora;

TEST(StorageAppendTest, AppendsCreateThenGrowTheFile) {
  Storage::UseTemporaryDataFolder();
  const std::string path = Storage::DataPath("/log.jsonl");
  ASSERT_FALSE(Storage::Exists(path));
  ASSERT_TRUE(Storage::Append(path, "one\n"));
  // An empty append succeeds and leaves no mark between its neighbours.
  ASSERT_TRUE(Storage::Append(path, ""));
  ASSERT_TRUE(Storage::Append(path, "two\n"));
  EXPECT_EQ(Storage::ReadText(path).value_or("missing"), "one\ntwo\n");

  // Appending never rewrites what is there, even after a whole-file write.
  ASSERT_TRUE(Storage::WriteTextAtomic(path, "fresh\n"));
  ASSERT_TRUE(Storage::Append(path, std::string(10000, 'x')));
  EXPECT_EQ(Storage::ReadText(path).value_or(""), "fresh\n" + std::string(10000, 'x'));
}

TEST(StorageAppendTest, AppendToAnUnwritablePlaceFailsAndLogs) {
  Log::SetEcho(false);
  // Earlier errors must go first, because exactly one is expected below.
  Log::Clear();
  Storage::UseTemporaryDataFolder();
  const std::string path = Storage::DataPath("no-such-folder/log.jsonl");
  EXPECT_FALSE(Storage::Append(path, "line\n"));
  EXPECT_EQ(Log::ErrorCount("could not append to"), 1);
  EXPECT_FALSE(Storage::Exists(path));
  Log::SetEcho(true);
}
