/*
 * Exercises the command line parser and two users of it: the choice of data folder and the turning
 * of a page's query string into arguments. Most tests share one set of declared options, parse a
 * list of arguments, and then read the values back with a fallback or compare the error text. The
 * data folder test also goes through Storage, whose current folder is shared state, so it is set
 * again before each case. Query strings are first turned into plain arguments, which still have to
 * pass Parse.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/command_line.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/data_folder_option.hpp"
#include "engine/storage/storage.hpp"

using namespace velora;
using Kind = CommandLine::Kind;

namespace {
// Builds a new parser for each use, with options of all four kinds. --help and --data are not
// declared here, yet the usage test expects them, so the parser supplies those itself.
CommandLine RunnerLine() {
  return CommandLine({{"levels", Kind::Integer, "levels to play"},
                      {"seed", Kind::Integer, "random seed"},
                      {"speed", Kind::Number, "time scale"},
                      {"script", Kind::Text, "input script file"},
                      {"headless", Kind::Flag, "no window"},
                      {"quiet", Kind::Flag, "no progress bar"}});
}
}  // namespace

TEST(CommandLineTest, ParsesValuesFlagsAndWords) {
  struct Case {
    // The fields after args are the values expected once the fallbacks are applied: levels 10,
    // seed 1, speed 1.0 and script "none" mean that the option was not given.
    std::vector<std::string> args;
    int64_t levels;
    int64_t seed;
    double speed;
    std::string script;
    bool headless;
    std::vector<std::string> words;
  };
  // A bare "--" ends the options and is itself dropped, so "--levels" and "-" after it come back
  // as words. With --script=a=b the split is at the first '=', which leaves "a=b" as the value.
  const Case cases[] = {
      {{}, 10, 1, 1.0, "none", false, {}},
      {{"--levels", "25"}, 25, 1, 1.0, "none", false, {}},
      {{"--levels=3", "--seed", "-7"}, 3, -7, 1.0, "none", false, {}},  // a value may start with '-'
      {{"--speed", "2.5", "--headless"}, 10, 1, 2.5, "none", true, {}},
      {{"--script", "bot.txt", "--speed=0.25"}, 10, 1, 0.25, "bot.txt", false, {}},
      {{"--levels", "1", "--levels", "4"}, 4, 1, 1.0, "none", false, {}},  // the last one wins
      {{"run", "--headless", "more"}, 10, 1, 1.0, "none", true, {"run", "more"}},
      {{"--headless", "--", "--levels", "-"}, 10, 1, 1.0, "none", true, {"--levels", "-"}},
      {{"--script=a=b"}, 10, 1, 1.0, "a=b", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    CommandLine line = RunnerLine();
    ASSERT_TRUE(line.Parse(c.args)) << line.error();
    EXPECT_EQ(line.error(), "");
    // The fallbacks passed here must match the values in the table's first row, where nothing is
    // given.
    EXPECT_EQ(line.GetInt("levels", 10), c.levels);
    EXPECT_EQ(line.GetInt("seed", 1), c.seed);
    EXPECT_DOUBLE_EQ(line.GetNumber("speed", 1.0), c.speed);
    EXPECT_EQ(line.GetString("script", "none"), c.script);
    EXPECT_EQ(line.GetFlag("headless"), c.headless);
    // No row passes --quiet, so a flag that was declared but not given must read as false.
    EXPECT_FALSE(line.GetFlag("quiet"));
    EXPECT_EQ(line.positional(), c.words);
  }
}

TEST(CommandLineTest, RejectsWhatItDoesNotKnowWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Both ways of leaving out a value are covered: nothing after --levels, and nothing after the
  // '=' in --script=. A number too large for int64_t gets the same message as text, and "nan" is
  // refused although common number parsers accept it.
  const Case cases[] = {
      {{"--level", "3"}, "unknown option --level (--help lists the options)"},
      {{"--headless", "--fast"}, "unknown option --fast (--help lists the options)"},
      {{"-v"}, "unknown option -v (options start with --)"},
      {{"--levels"}, "option --levels needs a value"},
      {{"--script="}, "option --script needs a value"},
      {{"--levels", "many"}, "option --levels needs a whole number, got \"many\""},
      {{"--levels", "2.5"}, "option --levels needs a whole number, got \"2.5\""},
      {{"--seed", "99999999999999999999999"}, "option --seed needs a whole number, got \"99999999999999999999999\""},
      {{"--speed", "fast"}, "option --speed needs a number, got \"fast\""},
      {{"--speed", "nan"}, "option --speed needs a number, got \"nan\""},
      {{"--headless=yes"}, "option --headless takes no value"},
  };
  for (const Case& c : cases) {
    CommandLine line = RunnerLine();
    EXPECT_FALSE(line.Parse(c.args)) << ::testing::PrintToString(c.args);
    // The whole message is compared, so a change of wording in the parser has to be made in this
    // table too.
    EXPECT_EQ(line.error(), c.error);
  }
}

TEST(CommandLineTest, ParsesArgvAndStartsAfreshEachTime) {
  CommandLine line = RunnerLine();
  const char* argv[] = {"velora_headless", "--levels", "5", "--quiet"};
  // The argv form skips element 0, the program name; the list form used elsewhere starts straight
  // with the arguments.
  ASSERT_TRUE(line.Parse(4, argv)) << line.error();
  EXPECT_EQ(line.GetInt("levels", 0), 5);
  EXPECT_TRUE(line.GetFlag("quiet"));
  EXPECT_TRUE(line.positional().empty()) << "the program name is not a word";
  // A failed parse goes between two good ones, so the checks below show that its error is cleared
  // and that the 5 from the first parse is gone.
  ASSERT_FALSE(line.Parse({"--bogus"}));
  ASSERT_TRUE(line.Parse({"--headless"}));
  EXPECT_EQ(line.error(), "");
  EXPECT_FALSE(line.Has("levels")) << "nothing of an earlier parse is kept";
}

TEST(CommandLineTest, UsageListsEveryOptionAndReadingAnUndeclaredOneIsLogged) {
  Log::SetEcho(false);
  // Empties the log so that the count of exactly 1 at the end comes from this test alone.
  Log::Clear();
  CommandLine line = RunnerLine();
  // --help parses as an ordinary flag and Parse still succeeds, which leaves printing the usage to
  // the caller.
  ASSERT_TRUE(line.Parse({"--help"}));
  EXPECT_TRUE(line.GetFlag(CommandLine::HELP_OPTION));
  const std::string usage = line.Usage("velora_headless");
  for (const char* word : {"usage: velora_headless", "--levels INTEGER", "--speed NUMBER", "--script TEXT",
                           "--headless ", "--data TEXT", "--help", "levels to play"})
    EXPECT_NE(usage.find(word), std::string::npos) << word << " missing in\n" << usage;
  // Reading an undeclared name hands back the fallback, 3, and logs an error instead of failing,
  // so a misspelt name in the code shows up in the log.
  EXPECT_EQ(line.GetInt("lives", 3), 3);
  EXPECT_EQ(Log::ErrorCount("--lives is read but was never declared"), 1);
}

TEST(CommandLineTest, DataOptionChoosesTheDataFolder) {
  namespace fs = std::filesystem;
  const std::string base = Storage::UseTemporaryDataFolder();
  // Two levels below base, and neither exists yet, so choosing it must create the parent folder as
  // well.
  const std::string wanted = base + "/saves/player";
  struct Case {
    std::vector<std::string> args;
    bool headless;
    const char* expect;  // "wanted", "temporary" or "unchanged"
  };
  const Case cases[] = {
      {{"--data", wanted}, true, "wanted"},
      {{"--data=" + wanted}, false, "wanted"},
      {{}, true, "temporary"},
      {{}, false, "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + (c.headless ? " headless" : " windowed"));
    // Puts the folder back to base before each case; otherwise the "unchanged" case would see what
    // the case before it chose.
    Storage::SetDataFolder(base);
    // No options are declared, so --data is accepted here because the parser knows it by itself.
    CommandLine line;
    ASSERT_TRUE(line.Parse(c.args)) << line.error();
    const std::string chosen = ApplyDataFolderOption(line, c.headless);
    const std::string expect = c.expect;
    if (expect == "wanted") {
      EXPECT_EQ(chosen, wanted);
      EXPECT_EQ(Storage::DataFolder(), wanted);
      EXPECT_TRUE(fs::is_directory(wanted));
    } else if (expect == "temporary") {
      EXPECT_NE(chosen, base);
      EXPECT_EQ(Storage::DataFolder(), chosen);
      EXPECT_TRUE(fs::is_directory(chosen));
      EXPECT_TRUE(fs::is_empty(chosen)) << "a headless run starts with no save";
      // Storage still names this folder after it is removed; the SetDataFolder at the top of the
      // next pass moves it back to base.
      fs::remove_all(chosen);
    } else {
      EXPECT_EQ(chosen, "") << "the windowed game leaves the choice to its backend";
      EXPECT_EQ(Storage::DataFolder(), base);
    }
  }
  fs::remove_all(base);
}

// A page's address becomes its arguments; anyone can write a link, so only the names the page
// takes get through (never one that chooses a file), and what the parser gets still checks.
TEST(CommandLineTest, PageAddressQueryGivesTheAcceptedOptionsOnly) {
  struct Case {
    const char* query;
    std::vector<std::string> arguments;
    std::vector<std::string> ignored;
  };
  // The declared kind decides the form: headless=1 gives the flag alone, while levels=2 gives two
  // arguments. A flag set to 0 or false yields no argument and is not counted as ignored, and the
  // empty parts in "&&" and after a final "&" are skipped.
  const Case cases[] = {
      {"", {}, {}},
      {"?headless=1&levels=2", {"--headless", "--levels", "2"}, {}},
      {"headless&seed=-7", {"--headless", "--seed", "-7"}, {}},  // a bare name turns a flag on
      {"headless=0&quiet=false&levels=3", {"--levels", "3"}, {}},
      {"script=..%2Fsave.json&levels=1", {"--levels", "1"}, {"script"}},  // known, but not taken from a link
      {"utm_source=mail&&levels=4&", {"--levels", "4"}, {"utm_source"}},
      {"sp%65ed=2.5&speed=1%2B1", {"--speed", "2.5", "--speed", "1+1"}, {}},  // decoded names and values
      {"speed=a+b%zz", {"--speed", "a b%zz"}, {}},                            // a broken escape is kept
  };
  const CommandLine line = RunnerLine();
  // script is declared in RunnerLine but left out here, which is why it ends up in ignored.
  const std::vector<std::string> accepted{"headless", "quiet", "levels", "seed", "speed"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const CommandLine::QueryArguments got = line.ArgumentsFromQuery(c.query, accepted);
    EXPECT_EQ(got.arguments, c.arguments);
    EXPECT_EQ(got.ignored, c.ignored);
  }
  CommandLine parsed = RunnerLine();
  // "a+b" decodes to "a b", which is passed on as the value of --speed and then refused by Parse
  // because it is not a number.
  EXPECT_FALSE(parsed.Parse(line.ArgumentsFromQuery("speed=a+b", accepted).arguments));
  EXPECT_NE(parsed.error().find("speed"), std::string::npos) << "a bad value is still refused: " << parsed.error();
}
