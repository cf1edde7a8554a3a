/*
 * Delivers the configuration from the first place that gives a usable object: the chosen source,
 * then the cached copy, then an empty object that stands for the defaults. Fetch drives it:
 * ReadSource gets the text, ParseConfiguration judges it, and the cached text goes through the
 * same judgement. The two helpers report failure through a shared text, why, phrased to complete
 * the log line that Fetch writes.
 */
#include "game/services/remote_config_source.hpp"

#include "engine/core/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/storage/storage.hpp"

namespace velora {
namespace {

// Used once an object has been ruled out, so what remains for the default case is the numeric
// types.
const char* KindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::array: return "AN ARRAY";
    case nlohmann::json::value_t::string: return "A STRING";
    case nlohmann::json::value_t::boolean: return "A BOOLEAN";
    case nlohmann::json::value_t::null: return "NULL";
    default: return "A NUMBER";
  }
}

constexpr const char* FILE_SCHEME = "file://";

}  // namespace

RemoteConfigSource::RemoteConfigSource(std::string location, std::string bundledPath, int timeoutMs,
                                       KnownValueCount knownValues)
    : location_(std::move(location)),
      bundledPath_(std::move(bundledPath)),
      timeoutMs_(timeoutMs),
      knownValues_(std::move(knownValues)) {}

// The output is assigned only after every check has passed, so a failed source leaves the
// delivery's values empty.
bool RemoteConfigSource::ParseConfiguration(const std::string& text, nlohmann::json& out, std::string& why) const {
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    why = "IS NOT JSON";
    return false;
  }
  if (!parsed.is_object()) {
    why = std::string("IS JSON OF THE WRONG SHAPE (") + KindName(parsed) + ", NOT AN OBJECT)";
    return false;
  }
  // Without a counter this check is skipped and even an empty object is accepted.
  if (knownValues_ && knownValues_(parsed) == 0) {
    why = "GIVES NO VALUE THE GAME KNOWS";
    return false;
  }
  out = std::move(parsed);
  return true;
}

std::string RemoteConfigSource::BundledPath(const std::string& contentFolder) {
  return contentFolder + "/config/remote.json";
}

std::string RemoteConfigSource::CachePath() { return Storage::DataPath(CACHE_FILE); }

const char* RemoteConfigSource::OriginName(Origin origin) {
  switch (origin) {
    case Origin::Source: return "source";
    case Origin::Cache: return "cache";
    case Origin::Defaults: return "defaults";
  }
  return "defaults";
}

std::string RemoteConfigSource::PrintableLocation() const {
  if (location_.empty()) return bundledPath_;
  // A URL without '?' is kept whole, since find then gives npos.
  if (HttpClient::IsHttpUrl(location_)) return location_.substr(0, location_.find('?'));
  return location_;
}

bool RemoteConfigSource::ReadSource(std::string& text, std::string& why) const {
  if (HttpClient::IsHttpUrl(location_)) {
    HttpResponse response = HttpClient::Get(location_, timeoutMs_);
    if (!response.ok) {
      why = "IS UNREACHABLE (" + response.error + ")";
      return false;
    }
    text = std::move(response.body);
    return true;
  }
  std::string path = location_.empty() ? bundledPath_ : location_;
  if (path.rfind(FILE_SCHEME, 0) == 0) path.erase(0, std::char_traits<char>::length(FILE_SCHEME));
  auto read = Storage::ReadText(path);
  if (!read) {
    why = "IS MISSING";
    return false;
  }
  text = std::move(*read);
  return true;
}

RemoteConfigSource::Delivery RemoteConfigSource::Fetch() const {
  Delivery delivery;
  std::string text;
  std::string why;
  // The && order matters: parsing needs the text, and why then belongs to the step that failed.
  if (ReadSource(text, why) && ParseConfiguration(text, delivery.values, why)) {
    delivery.origin = Origin::Source;
    // Written only after validation, so a bad delivery can't displace the last good copy. The
    // parsed object is stored, not the received text, and a good bundled file is cached as well.
    Storage::WriteTextAtomic(CachePath(), delivery.values.dump(2));
    return delivery;
  }
  Log::Error("REMOTE CONFIG FROM " + PrintableLocation() + " " + why);

  // A missing cache isn't logged as an error, as on a first run there may be none yet.
  if (const auto cached = Storage::ReadText(CachePath())) {
    if (ParseConfiguration(*cached, delivery.values, why)) {
      delivery.origin = Origin::Cache;
      Log::Info("remote config: using the last good copy");
      return delivery;
    }
    delivery.values = nlohmann::json::object();
    Log::Error("REMOTE CONFIG CACHE " + why);
  }
  delivery.values = nlohmann::json::object();
  delivery.origin = Origin::Defaults;
  Log::Info("remote config: using the built-in defaults");
  return delivery;
}

}  // namespace velora
