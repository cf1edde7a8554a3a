#pragma once
// The player's advertising consent. Given until withdrawn; a withdrawal is kept in the data
// folder so that it holds after a restart.
#include <string>

namespace velora {

class ConsentState {
 public:
  static constexpr const char* FILE_NAME = "velora.consent.json";

  // Reads the kept choice. A file that cannot be read as one counts as withdrawn: the file
  // only ever exists because consent was withdrawn.
  void Load();
  void Revoke();
  bool advertisingConsent() const { return advertisingConsent_; }

  static std::string Path();

 private:
  bool advertisingConsent_ = true;
};

}  // namespace velora
