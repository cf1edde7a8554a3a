#pragma once
// The programs' --data option, applied to the storage's data folder.
#include <string>

#include "engine/core/command_line.hpp"

namespace velora {

// --data DIR makes DIR the data folder; a headless run without it gets a fresh temporary folder
// so that tests and bots never touch a player's save. Returns the folder in use, or "" when the
// platform backend will choose (the windowed game's per-application folder).
std::string ApplyDataFolderOption(const CommandLine& commandLine, bool headless);

}  // namespace velora
