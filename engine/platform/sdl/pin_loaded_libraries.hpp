#pragma once

namespace velora {

// Keeps every shared library loaded now (the GL driver among them) mapped until the process
// ends. Sanitizer builds call it once the GL context exists: the leak check runs after SDL has
// closed the driver, and the blocks the driver keeps could then not be named, nor suppressed.
void PinLoadedLibraries();

}  // namespace velora
