#include "engine/platform/process_memory.hpp"

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace velora {

void ProcessMemory::GiveLargeBlocksBackWhenFreed() {
#if defined(__GLIBC__)
  // A fixed threshold also stops the library from raising it to the size of each freed block.
  mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
#endif
}

ProcessMemory ProcessMemory::Read() {
  ProcessMemory memory;
#if defined(__linux__)
  // statm's second field is the resident page count; a system file, not game data.
  const int fd = open("/proc/self/statm", O_RDONLY);
  if (fd >= 0) {
    char text[128];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    long long size = 0, resident = 0;
    if (n > 0) {
      text[n] = '\0';
      if (std::sscanf(text, "%lld %lld", &size, &resident) == 2)
        memory.residentBytes = static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
    }
  }
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0) memory.peakResidentBytes = static_cast<int64_t>(usage.ru_maxrss) * 1024;
  // The system updates its peak now and then; the pages resident now are at most that much.
  if (memory.peakResidentBytes < memory.residentBytes) memory.peakResidentBytes = memory.residentBytes;
#endif
  return memory;
}

std::string ProcessMemory::Describe() const {
  constexpr double MIB = 1024.0 * 1024.0;
  if (residentBytes < 0) return "resident memory unknown";
  char text[96];
  std::snprintf(text, sizeof text, "%.0f MiB resident (peak %.0f MiB)", static_cast<double>(residentBytes) / MIB,
                static_cast<double>(peakResidentBytes) / MIB);
  return text;
}

}  // namespace velora
