#pragma once
// The program's own memory as the system counts it: resident pages now and at their most.
#include <cstdint>
#include <string>

namespace velora {

struct ProcessMemory {
  int64_t residentBytes = -1;      // now; -1 where the system does not tell
  int64_t peakResidentBytes = -1;  // the most since the program started; -1 likewise

  static ProcessMemory Read();
  // "112 MiB resident (peak 118 MiB)", or "resident memory unknown".
  std::string Describe() const;
};

}  // namespace velora
