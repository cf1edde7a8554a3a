/*
 * Turns an argument list, or a page query first rewritten as one, into named values checked
 * against the declared options. Parse walks the words once, looks each option up with Find, tests
 * the value against its kind and stores it as text in given_. The getters go through Value and
 * convert that text again, so before a Parse they return their fallbacks. Each Parse clears the
 * earlier results, while the declared options stay as the constructor left them.
 */
#include "engine/core/command_line.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.hpp"

namespace velora {
namespace {
// Accepts the text only when strtoll stops at its very end, so "12x" fails, and errno catches
// values beyond 64 bits. It must be zeroed first, since strtoll leaves it alone on success. `out`
// is written on success only.
bool ParseInteger(const std::string& text, int64_t* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  *out = value;
  return true;
}

// Same scheme as ParseInteger; the finite test is needed because strtod also reads "inf" and "nan"
// as numbers.
bool ParseReal(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

// -1 marks a character that is no hex digit; PercentDecoded tests for it before using the value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%41+b" gives "A b"; a broken escape stays as it is.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // For "%41" this is 4 * 16 + 1 = 65, the letter A; the loop then skips both digits.
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

const char* KindWord(CommandLine::Kind kind) {
  switch (kind) {
    case CommandLine::Kind::Flag: return "";
    case CommandLine::Kind::Text: return " TEXT";
    case CommandLine::Kind::Integer: return " INTEGER";
    case CommandLine::Kind::Number: return " NUMBER";
  }
  return "";
}
}  // namespace

// The two common options are added only when the program has not declared them itself, so its own
// kind and help text win and no name is listed twice.
CommandLine::CommandLine(std::vector<Option> options) : options_(std::move(options)) {
  if (!Find(DATA_OPTION)) options_.push_back({DATA_OPTION, Kind::Text, "folder for save and settings files"});
  if (!Find(HELP_OPTION)) options_.push_back({HELP_OPTION, Kind::Flag, "show the options and stop"});
}

// Splits at "&" and "=" before decoding, so an encoded "%26" or "%3D" inside a value does not cut
// it. A name must be both accepted and declared, otherwise it lands in `ignored`.
CommandLine::QueryArguments CommandLine::ArgumentsFromQuery(std::string_view query,
                                                            const std::vector<std::string>& accepted) const {
  QueryArguments out;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    const size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    const std::string name = PercentDecoded(pair.substr(0, equals));
    const std::string value = equals == std::string_view::npos ? std::string() : PercentDecoded(pair.substr(equals + 1));
    bool taken = false;
    for (const std::string& a : accepted) taken = taken || a == name;
    const Option* option = taken ? Find(name) : nullptr;
    if (!option) {
      out.ignored.push_back(name);
      continue;
    }
    if (option->kind == Kind::Flag) {
      // A flag that is off adds nothing, and one that is on goes without its value, because Parse
      // refuses a flag with a value.
      if (value != "0" && value != "false") out.arguments.push_back("--" + name);
      continue;
    }
    // Name and value go as two arguments: Parse takes the second one as is, even when it starts
    // with "-".
    out.arguments.push_back("--" + name);
    out.arguments.push_back(value);
  }
  return out;
}

bool CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
  return Parse(arguments);
}

// Stops at the first fault; options and words read before it stay stored, so the result must be
// checked before the getters are used.
bool CommandLine::Parse(const std::vector<std::string>& arguments) {
  given_.clear();
  positional_.clear();
  error_.clear();
  auto fail = [this](const std::string& message) {
    error_ = message;
    return false;
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument count as words, as does everything after "--".
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      positional_.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument.rfind("--", 0) != 0) return fail("unknown option " + argument + " (options start with --)");
    std::string name = argument.substr(2);
    std::string value;
    bool inlineValue = false;
    // Only the first "=" splits: "--name=a=b" gives the value "a=b".
    if (const size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inlineValue = true;
    }
    const Option* option = Find(name);
    if (!option) return fail("unknown option --" + name + " (--help lists the options)");
    if (option->kind == Kind::Flag) {
      if (inlineValue) return fail("option --" + name + " takes no value");
    } else if (!inlineValue) {
      if (i + 1 >= arguments.size()) return fail("option --" + name + " needs a value");
      value = arguments[++i];  // taken as is, so "--offset -5" works
    }
    // Catches both "--name=" and an empty argument after the name; the number parsers refuse empty
    // text themselves.
    if (option->kind == Kind::Text && value.empty()) return fail("option --" + name + " needs a value");
    int64_t integer = 0;
    double real = 0.0;
    // The parsed numbers are only a check and are dropped; given_ keeps the text.
    if (option->kind == Kind::Integer && !ParseInteger(value, &integer))
      return fail("option --" + name + " needs a whole number, got \"" + value + "\"");
    if (option->kind == Kind::Number && !ParseReal(value, &real))
      return fail("option --" + name + " needs a number, got \"" + value + "\"");
    bool replaced = false;
    // A repeated option overwrites its earlier value, so given_ holds each name once and Value can
    // stop at the first match.
    for (auto& g : given_) {
      if (g.first == name) {
        g.second = value;
        replaced = true;
      }
    }
    if (!replaced) given_.emplace_back(name, value);
  }
  return true;
}

// The pointer leads into options_, so it must not be kept across a change to that vector.
const CommandLine::Option* CommandLine::Find(std::string_view name) const {
  for (const Option& o : options_)
    if (o.name == name) return &o;
  return nullptr;
}

// Null means either not declared or not given; only the first is logged. The pointer leads into
// given_ and ends with the next Parse. A flag that was given yields an empty string, not null,
// which is what Has relies on.
const std::string* CommandLine::Value(std::string_view name) const {
  if (!Find(name)) {
    // The program asks for an option it never declared: a fault in the program, not the line.
    Log::Error("command line option --" + std::string(name) + " is read but was never declared");
    return nullptr;
  }
  for (const auto& g : given_)
    if (g.first == name) return &g.second;
  return nullptr;
}

bool CommandLine::Has(std::string_view name) const { return Value(name) != nullptr; }

std::string CommandLine::GetString(std::string_view name, std::string_view fallback) const {
  const std::string* value = Value(name);
  return value ? *value : std::string(fallback);
}

// Also falls back when the option was declared as Text and its value is no whole number.
int64_t CommandLine::GetInt(std::string_view name, int64_t fallback) const {
  const std::string* value = Value(name);
  int64_t out = 0;
  return value && ParseInteger(*value, &out) ? out : fallback;
}

double CommandLine::GetNumber(std::string_view name, double fallback) const {
  const std::string* value = Value(name);
  double out = 0.0;
  return value && ParseReal(*value, &out) ? out : fallback;
}

std::string CommandLine::Usage(std::string_view programName) const {
  std::string out = "usage: " + std::string(programName) + " [options]\n";
  for (const Option& o : options_) {
    std::string left = "  --" + o.name + KindWord(o.kind);
    // Pads the left column to 24 characters so the help texts line up: "  --data TEXT" is 13 long
    // and gains 11 spaces. A longer one is not cut and pushes its help to the right.
    if (left.size() < 24) left.resize(24, ' ');
    out += left + " " + o.help + "\n";
  }
  return out;
}

}  // namespace velora
