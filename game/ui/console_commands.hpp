#pragma once
// The console's commands: the debug panel's actions by name, so a developer can run them
// without the panel (from the window's --console option), plus the console's own.
//   help | fps | fpscounter | coins [N] | gems [N] | keys | skip | restart | reset | vehicle | history | clear
namespace velora {

class ConsoleCommands {
 public:
  static void Add();
};

}  // namespace velora
