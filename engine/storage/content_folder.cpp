/*
 * Decides where content is read from and keeps the answer in one function-local string. Empty
 * means undecided: the first Get searches and stores the result, and setting an empty string makes
 * the next Get search again. Get returns a reference to that string, so a later Set changes what
 * its holders see.
 */
#include "engine/storage/content_folder.hpp"

#include <filesystem>
#include <system_error>

namespace velora {
namespace {

std::string& Current() {
  static std::string folder;
  return folder;
}

std::string BuiltIn() {
#ifdef VELORA_CONTENT_DIR
  return VELORA_CONTENT_DIR;
#else
  return "content";
#endif
}

}  // namespace

const std::string& ContentFolder::Get() {
  if (Current().empty()) Current() = Find(ExecutableFolder(), BuiltIn());
  return Current();
}

void ContentFolder::Set(const std::string& folder) { Current() = folder; }

const std::string& ContentFolder::Apply(const CommandLine& commandLine) {
  if (commandLine.Has(OPTION)) Set(commandLine.GetString(OPTION));
  return Get();
}

std::string ContentFolder::Find(const std::string& start, const std::string& fallback) {
  if (start.empty()) return fallback;
  std::error_code ec;
  std::filesystem::path at = std::filesystem::absolute(start, ec);
  if (ec) return fallback;
  // From /opt/game/bin this tries /opt/game/bin/content, /opt/game/content, /opt/content and
  // /content.
  for (; !at.empty(); at = at.parent_path()) {
    const std::filesystem::path candidate = at / "content";
    std::error_code missing;
    if (std::filesystem::is_regular_file(candidate / MARKER, missing)) return candidate.string();
    // The root is its own parent, so without this the loop would never end.
    if (at == at.root_path()) break;
  }
  return fallback;
}

std::string ContentFolder::ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace velora
