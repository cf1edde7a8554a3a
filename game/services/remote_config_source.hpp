#pragma once
// Where the delivered configuration values come from. A source is one JSON object whose keys
// are the configuration record's field names: the bundled content/config/remote.json by
// default, or a file or an http(s):// URL chosen in the settings. Each good delivery is kept
// in the data folder; when the source is missing, unreachable or malformed, that last good
// copy is used, and without one the record keeps its built-in defaults. Nothing here ever
// stops start-up.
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

  // `location`: empty for the bundled file, else a file path (optionally "file://...") or an
  // http:// or https:// URL, fetched within `timeoutMs`.
  RemoteConfigSource(std::string location, std::string bundledPath, int timeoutMs = DEFAULT_TIMEOUT_MS);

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

  std::string location_;
  std::string bundledPath_;
  int timeoutMs_;
};

}  // namespace velora
