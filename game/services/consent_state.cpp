/*
 * Holds one consent flag and mirrors it in a small JSON file: Revoke clears the flag and writes
 * the file, and Load turns that file back into the flag at the next start.
 */
#include "game/services/consent_state.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"

namespace velora {

std::string ConsentState::Path() { return Storage::DataPath(FILE_NAME); }

void ConsentState::Load() {
  // Set before the early return, so with no text to read consent counts as given, on a repeated
  // Load too.
  advertisingConsent_ = true;
  const auto text = Storage::ReadText(Path());
  if (!text) return;
  // The false argument makes malformed text come back as a discarded value instead of an
  // exception.
  const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  const auto field = root.is_object() ? root.find("advertisingConsent") : root.end();
  if (root.is_discarded() || !root.is_object() || field == root.end() || !field->is_boolean()) {
    Log::Error(Path() + ": \"advertisingConsent\" is unreadable; treating consent as withdrawn");
    advertisingConsent_ = false;
    return;
  }
  advertisingConsent_ = field->get<bool>();
}

void ConsentState::Revoke() {
  advertisingConsent_ = false;
  Storage::WriteTextAtomic(Path(), nlohmann::json{{"advertisingConsent", false}}.dump(4) + "\n");
}

}  // namespace velora
