/*
 * An explicit folder wins even in a headless run; the empty result means the storage's data folder
 * was left untouched here.
 */
#include "engine/storage/data_folder_option.hpp"

#include "engine/storage/storage.hpp"

namespace velora {

std::string ApplyDataFolderOption(const CommandLine& commandLine, bool headless) {
  if (commandLine.Has(CommandLine::DATA_OPTION)) {
    Storage::SetDataFolder(commandLine.GetString(CommandLine::DATA_OPTION));
    return Storage::DataFolder();
  }
  if (headless) return Storage::UseTemporaryDataFolder();
  return {};
}

}  // namespace velora
