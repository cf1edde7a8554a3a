#include "engine/platform/sdl/pin_loaded_libraries.hpp"

#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

namespace velora {

void PinLoadedLibraries() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // A second reference that is never given back, marked never to be unloaded.
        if (info->dlpi_name && info->dlpi_name[0] != '\0') dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace velora
