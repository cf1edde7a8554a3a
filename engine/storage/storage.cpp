/*
 * Reads and replaces whole files through POSIX calls and reports successful changes to one
 * observer. The data folder, hooks, observer and chunk size are process-wide state held in
 * function-local statics, which the setters assign and the file operations consult on each call.
 * Copying is a full read followed by an atomic write, so it passes through the same hooks as both.
 * A write, append, move or removal ends in the helper that calls the observer, and only once the
 * change has succeeded. No lock guards the shared state.
 */
#include "engine/storage/storage.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/core/log.hpp"

namespace velora {
namespace fs = std::filesystem;
namespace {
// A function-local static is built on first use, so code running during static initialisation can
// already call Storage.
std::string& Folder() {
  static std::string folder;
  return folder;
}
Storage::WriteHook& Hook() {
  static Storage::WriteHook hook;
  return hook;
}
Storage::ReadHook& ReadHookSlot() {
  static Storage::ReadHook hook;
  return hook;
}
// Opens `path` for reading as the system (or the read hook) allows; -1 with errno set when not.
int OpenForReading(const std::string& path) {
  if (ReadHookSlot()) {
    // Zero lets the real open go ahead; EACCES, for example, ends up as "Permission denied" in
    // ReadText's error.
    if (const int refused = ReadHookSlot()(path)) {
      errno = refused;
      return -1;
    }
  }
  return ::open(path.c_str(), O_RDONLY);
}
Storage::ChangeObserver& Observer() {
  static Storage::ChangeObserver observer;
  return observer;
}
// Reports a changed file and passes on the outcome.
bool Changed(const std::string& path, bool changed) {
  // The observer runs inside the caller's own call, after the file has changed.
  if (changed && Observer()) Observer()(path);
  return changed;
}
size_t& ChunkSize() {
  static size_t size = 0;
  return size;
}
// Makes the rename itself durable; without it a power cut can bring back the old file.
// Best effort: some file systems do not let a folder be opened or flushed.
void SyncFolderOf(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().string();
  // A bare name such as "save.json" has an empty parent path, so the current folder is flushed
  // instead.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

void Storage::SetDataFolder(const std::string& folder) {
  Folder() = folder;
  if (!MakeFolders(folder)) Log::Error("could not create the data folder " + folder);
}

const std::string& Storage::DataFolder() {
  // The first use without SetDataFolder picks a temporary folder, and later calls keep returning
  // that one.
  if (Folder().empty()) UseTemporaryDataFolder();
  return Folder();
}

std::string Storage::UseTemporaryDataFolder() {
  std::random_device device;
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / ("velora-" + std::to_string(device() % 100000000u));
    std::error_code ec;
    // True only when this call made the folder. A name already taken gives false and another
    // number is drawn, so the result is always empty.
    if (fs::create_directory(candidate, ec)) {
      Folder() = candidate.string();
      return Folder();
    }
  }
  Log::Error("could not create a temporary data folder");
  Folder() = base.string();
  return Folder();
}

std::string Storage::DataPath(std::string_view name) {
  while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
  // Leading slashes had to go first: joining a path with an absolute one drops the left side, so
  // "/SaveData.json" would land in the file system's root.
  return (fs::path(DataFolder()) / std::string(name)).string();
}

bool Storage::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

Storage::EntryKind Storage::KindOf(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A failed status query counts as Missing too, so it never throws.
  if (ec || status.type() == fs::file_type::not_found) return EntryKind::Missing;
  return status.type() == fs::file_type::regular ? EntryKind::File : EntryKind::Other;
}

std::optional<std::uintmax_t> Storage::FileSize(const std::string& path) {
  if (!Exists(path)) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

std::optional<std::string> Storage::ReadText(const std::string& path) {
  std::string error;
  return ReadText(path, error);
}

std::optional<std::string> Storage::ReadText(const std::string& path, std::string& error) {
  if (!Exists(path)) {  // a folder of that name would otherwise read as ""
    error = KindOf(path) == EntryKind::Missing ? "no such file" : "not a regular file";
    return std::nullopt;
  }
  const int fd = OpenForReading(path);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[16384];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the call before any byte arrived, so the same read is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is taken before close, which may overwrite errno.
      error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    // End of file. An empty file therefore gives an empty string, not nullopt.
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

bool Storage::WriteTextAtomic(const std::string& path, std::string_view text) {
  // Beside the target, because rename cannot cross file systems. A leftover from an earlier crash
  // is truncated by the open below.
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    Log::Error("could not write " + path + ": " + std::strerror(errno));
    return false;
  }
  // Only for failures while fd is still open, since it closes it. It logs first because close and
  // unlink may change errno.
  auto fail = [&](const char* what) {
    Log::Error(std::string("could not ") + what + " " + path + ": " + std::strerror(errno));
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  };
  const size_t chunkSize = ChunkSize() > 0 ? ChunkSize() : DEFAULT_WRITE_CHUNK;
  size_t written = 0;
  while (written < text.size()) {
    // With 10000 bytes and the default 4096, full writes give chunks of 4096, 4096 and 1808; the
    // hook then gets (10000, 0) before the rename.
    const size_t chunk = std::min(chunkSize, text.size() - written);
    if (Hook() && !Hook()(written, chunk)) {
      ::close(fd);  // simulated crash: the temporary file stays half written, the old file is untouched
      return false;
    }
    const ssize_t n = ::write(fd, text.data() + written, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // a regular file that takes nothing would loop forever
      return fail("write");
    }
    // A write may take fewer bytes than asked; the next round continues right after them.
    written += static_cast<size_t>(n);
  }
  // The bytes must reach the disk before the rename does, or a power cut could leave the new name
  // on an incomplete file.
  if (::fsync(fd) != 0) return fail("flush");
  if (::close(fd) != 0) {
    Log::Error("could not flush " + path + ": " + std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  if (Hook() && !Hook()(written, 0)) return false;  // simulated crash just before the rename
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    Log::Error("could not replace " + path + ": " + std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolderOf(path);
  return Changed(path, true);
}

bool Storage::Append(const std::string& path, std::string_view text) {
  // O_APPEND puts each write at the file's current end, wherever that is by then. Empty text still
  // creates the file and notifies the observer.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) {
    Log::Error("could not append to " + path + ": " + std::strerror(errno));
    return false;
  }
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Error("could not append to " + path + ": " + std::strerror(errno));
      ::close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    Log::Error("could not append to " + path + ": " + std::strerror(errno));
    return false;
  }
  return Changed(path, true);
}

bool Storage::Remove(const std::string& path) {
  std::error_code ec;
  // fs::remove gives false both for a missing path and for an error, so neither notifies the
  // observer.
  return Changed(path, fs::remove(path, ec));
}

bool Storage::Copy(const std::string& from, const std::string& to) {
  std::string error;
  // The source is read completely before the target is touched, so a failed read leaves `to` as it
  // was.
  const auto text = ReadText(from, error);
  if (!text) {
    Log::Error("could not copy " + from + " to " + to + ": " + error);
    return false;
  }
  return WriteTextAtomic(to, *text);
}

bool Storage::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    Log::Error("could not move " + from + " to " + to + ": " + std::strerror(errno));
    return false;
  }
  SyncFolderOf(to);
  // Two paths changed: the observer hears first of the one that vanished, then of the one that now
  // holds the file.
  Changed(from, true);
  return Changed(to, true);
}

std::string Storage::FullPath(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return path;
  const fs::path full = fs::weakly_canonical(absolute, ec);
  // If resolving links fails, "." and ".." are worked out on the text alone: "/a/b/../c" becomes
  // "/a/c".
  return ec ? absolute.lexically_normal().string() : full.string();
}

bool Storage::MakeFolders(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The error code decides, not the return value, which is false for a folder that already exists.
  return !ec;
}

// An empty function switches the observer off, since Changed tests it before calling; the hooks
// below work likewise.
void Storage::SetChangeObserver(ChangeObserver observer) { Observer() = std::move(observer); }
void Storage::SetWriteHookForTests(WriteHook hook) { Hook() = std::move(hook); }
void Storage::SetReadHookForTests(ReadHook hook) { ReadHookSlot() = std::move(hook); }
void Storage::SetWriteChunkSizeForTests(size_t bytes) { ChunkSize() = bytes; }

}  // namespace velora
