#pragma once
// The persistent data folder and whole-file access. Every write replaces the file atomically:
// the text goes to a temporary file beside it, is flushed to disk, and is renamed over the
// old file, so a crash mid-save leaves either the old or the new file whole.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velora {

class Storage {
 public:
  // The folder game data lives in. Set once at start-up (SDL's preference path, --data DIR,
  // or a fresh temporary folder for headless runs).
  static void SetDataFolder(const std::string& folder);
  static const std::string& DataFolder();
  // Creates a fresh, empty temporary folder and makes it the data folder.
  static std::string UseTemporaryDataFolder();

  // Path of `name` inside the data folder. `name` may start with "/" ("/SaveData.json").
  static std::string DataPath(std::string_view name);

  // What stands at a path: nothing, a regular file, or something else (a folder, a device).
  enum class EntryKind { Missing, File, Other };
  static EntryKind KindOf(const std::string& path);
  static bool Exists(const std::string& path);  // a regular file
  // Size of the regular file at `path`; nothing when there is none or it cannot be asked.
  static std::optional<std::uintmax_t> FileSize(const std::string& path);
  static std::optional<std::string> ReadText(const std::string& path);
  // The same; on failure `error` says why ("Permission denied", "not a regular file").
  static std::optional<std::string> ReadText(const std::string& path, std::string& error);
  // Returns false (and logs why) when the file could not be replaced; the old file stays.
  static bool WriteTextAtomic(const std::string& path, std::string_view text);
  // Adds `text` to the end of the file (created when missing), for logs that only grow. Not
  // atomic: a crash mid-append can leave a cut-off last line, never damages earlier ones.
  static bool Append(const std::string& path, std::string_view text);
  static bool Remove(const std::string& path);
  // Replaces `to` atomically by a copy of `from`; false (logged) when either side fails.
  static bool Copy(const std::string& from, const std::string& to);
  // Moves a file to `to` (replacing it), without reading it; false (logged) on failure.
  static bool Rename(const std::string& from, const std::string& to);
  static bool MakeFolders(const std::string& folder);
  // `path` as a full path with "." and ".." worked out (the parts that exist resolved); the
  // path itself when it cannot be.
  static std::string FullPath(const std::string& path);

  // Called with the path after each write, append, copy or removal that changed a file (not
  // after a failed one): the page copies its data folder to the browser's storage then.
  using ChangeObserver = std::function<void(const std::string& path)>;
  static void SetChangeObserver(ChangeObserver observer);

  // Test hook: called with each chunk about to be written to the temporary file, and once
  // more with chunkSize 0 when every byte is flushed and only the rename is left. Returning
  // false simulates a crash at that point (nothing more is written, no rename happens).
  using WriteHook = std::function<bool(size_t bytesWrittenSoFar, size_t chunkSize)>;
  static void SetWriteHookForTests(WriteHook hook);
  // Test hook: asked before a file is opened for reading (ReadText, Copy); a non-zero errno
  // makes that read fail as if the system had refused it (a file of mode 000 for a player
  // who is not its owner, which a test run as root cannot make).
  using ReadHook = std::function<int(const std::string& path)>;
  static void SetReadHookForTests(ReadHook hook);
  // Bytes per write call; 0 restores the default. A size of 1 makes every byte a crash point.
  static void SetWriteChunkSizeForTests(size_t bytes);
  static constexpr size_t DEFAULT_WRITE_CHUNK = 4096;
};

}  // namespace velora
