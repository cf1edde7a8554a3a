#pragma once
// Where the delivered configuration values come from. A source is one JSON object whose keys
// are the configuration record's field names: the bundled content/config/remote.json by
// default, or a file or an http(s):// URL chosen in the settings. Each good delivery is kept
// in the data folder; when the source is missing, unreachable or malformed, that last good
// copy is used, and without one the record keeps its built-in defaults. Nothing here ever
// stops start-up.
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace velora {

class RemoteConfigSource {
 public:
  enum class Origin { Source, Cache, Defaults };

  struct Delivery {
    Origin origin = Origin::Defaults;
    nlohmann::json values = nlohmann::json::object();  // always an object; empty for Defaults
  };

  static constexpr int DEFAULT_TIMEOUT_MS = 1500;
  static constexpr const char* CACHE_FILE = "RemoteConfigCache.json";

  // How many values of a delivered object the game would take. A delivery that gives none
  // (valid JSON of unrelated keys) is no configuration: it is neither used nor cached, so it
  // never replaces the last good copy.
  using KnownValueCount = std::function<std::size_t(const nlohmann::json& object)>;

  // `location`: empty for the bundled file, else a file path (optionally "file://...") or an
  // http:// or https:// URL, fetched within `timeoutMs`. Without `knownValues` every object
  // counts as a configuration.
  RemoteConfigSource(std::string location, std::string bundledPath, int timeoutMs = DEFAULT_TIMEOUT_MS,
                     KnownValueCount knownValues = nullptr);

  // Reads the source, falling back to the cache and then to the defaults. Logs one upper-case
  // error line for each failure.
  Delivery Fetch() const;

  const std::string& location() const { return location_; }
  // The location as it may be logged: a URL loses its query, which may carry a token.
  std::string PrintableLocation() const;

  static std::string BundledPath(const std::string& contentFolder);
  static std::string CachePath();
  static const char* OriginName(Origin origin);

 private:
  // The source's text, or empty with `why` set.
  bool ReadSource(std::string& text, std::string& why) const;
  // The text as a configuration object; false with `why` set ("IS NOT JSON", "IS JSON OF THE
  // WRONG SHAPE (...)", "GIVES NO VALUE THE GAME KNOWS").
  bool ParseConfiguration(const std::string& text, nlohmann::json& out, std::string& why) const;

  std::string location_;
  std::string bundledPath_;
  int timeoutMs_;
  KnownValueCount knownValues_;
};

}  // namespace velora
