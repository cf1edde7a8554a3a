#pragma once
// What every fuzz target shares: a quiet log and a private data folder, and a way to stop
// with a message when an invariant fails (libFuzzer keeps the input that did it).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"

namespace velora::fuzz {

inline void Setup() {
  Log::SetEcho(false);
  Storage::UseTemporaryDataFolder();
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace velora::fuzz
