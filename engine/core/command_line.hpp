#pragma once
// The command-line parser every program uses: "--name value", "--name=value" and "--flag".
// Options are declared up front with their kind; anything else on the line is an error with
// a message that names it. Values are checked while parsing, so the typed getters only fall
// back to their default when an option was not given.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velora {

class CommandLine {
 public:
  enum class Kind { Flag, Text, Integer, Number };
  struct Option {
    std::string name;  // without the leading "--"
    Kind kind = Kind::Flag;
    std::string help;
  };
  // Known to every program: --data DIR (the data folder) and --help.
  static constexpr const char* DATA_OPTION = "data";
  static constexpr const char* HELP_OPTION = "help";

  explicit CommandLine(std::vector<Option> options = {});

  // argv[0] is the program and is skipped. Returns false and sets error() on the first fault;
  // a later Parse starts afresh.
  bool Parse(int argc, const char* const* argv);
  bool Parse(const std::vector<std::string>& arguments);
  const std::string& error() const { return error_; }

  bool Has(std::string_view name) const;  // given on the line
  bool GetFlag(std::string_view name) const { return Has(name); }
  std::string GetString(std::string_view name, std::string_view fallback = {}) const;
  int64_t GetInt(std::string_view name, int64_t fallback = 0) const;
  double GetNumber(std::string_view name, double fallback = 0.0) const;
  // Words that are not options, in order ("--" ends the options: all after it are words).
  const std::vector<std::string>& positional() const { return positional_; }

  // A web page's address query as arguments for Parse: "bot=1&levels=2" gives "--bot",
  // "--levels", "2". Values are percent-decoded ("+" is a space); a flag is on unless its value
  // is "0" or "false". Only the names in `accepted` are taken, since anyone can write a link
  // (none may choose a file); the other names are listed in `ignored`.
  struct QueryArguments {
    std::vector<std::string> arguments;
    std::vector<std::string> ignored;
  };
  QueryArguments ArgumentsFromQuery(std::string_view query, const std::vector<std::string>& accepted) const;

  // One line per option, for --help.
  std::string Usage(std::string_view programName) const;

 private:
  const Option* Find(std::string_view name) const;
  const std::string* Value(std::string_view name) const;

  std::vector<Option> options_;
  std::vector<std::pair<std::string, std::string>> given_;  // name, value (last one wins)
  std::vector<std::string> positional_;
  std::string error_;
};

}  // namespace velora
