#include "game/services/remote_config_source.hpp"

#include "engine/core/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/storage/storage.hpp"

namespace velora {
namespace {

bool ParseObject(const std::string& text, nlohmann::json& out) {
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return false;
  out = std::move(parsed);
  return true;
}

constexpr const char* FILE_SCHEME = "file://";

}  // namespace

RemoteConfigSource::RemoteConfigSource(std::string location, std::string bundledPath, int timeoutMs)
    : location_(std::move(location)), bundledPath_(std::move(bundledPath)), timeoutMs_(timeoutMs) {}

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
  if (HttpClient::IsHttpUrl(location_)) return location_.substr(0, location_.find('?'));
  return location_;
}

bool RemoteConfigSource::ReadSource(std::string& text, std::string& why) const {
  if (HttpClient::IsHttpUrl(location_)) {
    HttpResponse response = HttpClient::Get(location_, timeoutMs_);
    if (!response.ok) {
      why = "UNREACHABLE (" + response.error + ")";
      return false;
    }
    text = std::move(response.body);
    return true;
  }
  std::string path = location_.empty() ? bundledPath_ : location_;
  if (path.rfind(FILE_SCHEME, 0) == 0) path.erase(0, std::char_traits<char>::length(FILE_SCHEME));
  auto read = Storage::ReadText(path);
  if (!read) {
    why = "MISSING";
    return false;
  }
  text = std::move(*read);
  return true;
}

RemoteConfigSource::Delivery RemoteConfigSource::Fetch() const {
  Delivery delivery;
  std::string text;
  std::string why;
  if (ReadSource(text, why)) {
    if (ParseObject(text, delivery.values)) {
      delivery.origin = Origin::Source;
      Storage::WriteTextAtomic(CachePath(), delivery.values.dump(2));
      return delivery;
    }
    why = "NOT ONE JSON OBJECT";
  }
  Log::Error("REMOTE CONFIG FROM " + PrintableLocation() + " IS " + why);

  if (const auto cached = Storage::ReadText(CachePath())) {
    if (ParseObject(*cached, delivery.values)) {
      delivery.origin = Origin::Cache;
      Log::Info("remote config: using the last good copy");
      return delivery;
    }
    Log::Error("REMOTE CONFIG CACHE IS NOT ONE JSON OBJECT");
  }
  delivery.values = nlohmann::json::object();
  delivery.origin = Origin::Defaults;
  Log::Info("remote config: using the built-in defaults");
  return delivery;
}

}  // namespace velora
