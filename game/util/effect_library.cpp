/*
 * Turns the effects file into templates that are ready to be copied. Load parses the text, checks
 * the fields through a Reader and has BuildSystem make one child object per particle system under
 * a GameEffect root. A bad field throws EffectError, which Load turns into an error text and
 * false. The new templates gather in a local list and replace the old ones only when the whole
 * file has passed. Find then looks them up by name.
 */
#include "game/util/effect_library.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/storage.hpp"
#include "game/util/game_effect.hpp"

namespace velora {
namespace {

using Json = nlohmann::json;

struct EffectError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the fields of one JSON object. A missing key gives the fallback, while a key that is there
// with a wrong type or range ends the load through Fail. It keeps a reference to the JSON, so it
// must not outlive the parsed document.
class Reader {
 public:
  explicit Reader(const Json& json, std::string path) : json_(json), path_(std::move(path)) {}
  [[noreturn]] void Fail(const std::string& key, const std::string& message) const {
    // For path effects.a.systems[0] and key rate the message names 'effects.a.systems[0].rate';
    // with an empty key it names the path alone.
    throw EffectError(std::string(EffectLibrary::FILE_NAME) + ": field '" + path_ + (key.empty() ? "" : "." + key) +
                      "' " + message);
  }
  float Float(const char* key, float fallback, float min, float max) const {
    const auto it = json_.find(key);
    if (it == json_.end()) return fallback;
    if (!it->is_number()) Fail(key, "should be a number");
    const float v = it->get<float>();
    // Both bounds are allowed. Written as a negation so that NaN, which fails both comparisons, is
    // refused too.
    if (!(v >= min && v <= max)) Fail(key, "should be between " + std::to_string(min) + " and " + std::to_string(max));
    return v;
  }
  bool Bool(const char* key, bool fallback) const {
    const auto it = json_.find(key);
    if (it == json_.end()) return fallback;
    if (!it->is_boolean()) Fail(key, "should be true or false");
    return it->get<bool>();
  }
  Vec4 Color(const char* key, const Vec4& fallback) const {
    const auto it = json_.find(key);
    if (it == json_.end()) return fallback;
    if (!it->is_array() || (it->size() != 3 && it->size() != 4)) Fail(key, "should be [r, g, b] or [r, g, b, a]");
    // Starts at all ones, so a colour of three numbers gets alpha 1.
    Vec4 c(1.0f);
    for (size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_number()) Fail(key, "should hold numbers");
      c[static_cast<int>(i)] = (*it)[i].get<float>();
    }
    return c;
  }
  Vec3 Vector(const char* key, const Vec3& fallback) const {
    const auto it = json_.find(key);
    if (it == json_.end()) return fallback;
    if (!it->is_array() || it->size() != 3) Fail(key, "should be [x, y, z]");
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
      if (!(*it)[static_cast<size_t>(i)].is_number()) Fail(key, "should hold numbers");
      v[i] = (*it)[static_cast<size_t>(i)].get<float>();
    }
    return v;
  }

 private:
  const Json& json_;
  std::string path_;
};

MaterialPtr EffectMaterial(bool additive) {
  // One material shared by the alpha-blended systems built here, so a change made to it shows in
  // all of them.
  static const MaterialPtr alpha = [] {
    auto m = std::make_shared<Material>("Effect-Alpha", "Particle");
    m->renderQueue = 3000;
    m->SetFloat(ShaderGlobals::ADDITIVE, 0.0f);
    m->SetFloat(ShaderGlobals::CULL, 0.0f);
    return m;
  }();
  return additive ? nullptr : alpha;  // none: the renderer's additive default
}

void BuildSystem(GameObject& object, const Reader& r, float effectLifetime) {
  ParticleSystem& ps = object.AddComponent<ParticleSystem>();
  // The fraction is cut off: 0.9 becomes 0, and without a rate the system is then refused below.
  const int burst = static_cast<int>(r.Float("burst", 0.0f, 0.0f, 500.0f));
  const float rate = r.Float("rate", 0.0f, 0.0f, 500.0f);
  if (burst == 0 && rate == 0.0f) r.Fail("", "needs a \"burst\" or a \"rate\"");
  // The effect's lifetime has the same limits, so the fallback is a valid duration.
  ps.main.duration = r.Float("duration", effectLifetime, 0.01f, 60.0f);
  ps.main.loop = r.Bool("loop", false);
  ps.main.playOnAwake = true;
  ps.main.startLifetime = r.Float("lifetime", 0.5f, 0.01f, 20.0f);
  ps.main.startSpeed = r.Float("speed", 5.0f, 0.0f, 200.0f);
  ps.main.startSize = r.Float("size", 0.3f, 0.01f, 50.0f);
  ps.main.startColor = r.Color("color", Vec4(1.0f));
  ps.main.gravityModifier = r.Float("gravity", 0.0f, -10.0f, 10.0f);
  ps.main.simulationSpace = r.Bool("local", false) ? ParticleSystem::SimulationSpace::Local
                                                   : ParticleSystem::SimulationSpace::World;
  // As many as can be alive at once, so a kept copy never grows its list.
  const float alive = static_cast<float>(burst) + rate * std::fmin(ps.main.startLifetime, ps.main.duration) + 1.0f;
  // A one-shot system with burst 10, rate 20, lifetime 0.5 and duration 1 gives 10 + 20 * 0.5 + 1
  // = 21.
  ps.main.maxParticles = static_cast<int>(std::ceil(alive));
  ps.emission.rateOverTime = rate;
  if (burst > 0) ps.emission.bursts.push_back({0.0f, burst});
  ps.shape.angle = r.Float("angle", 25.0f, 0.0f, 180.0f);
  ps.shape.radius = r.Float("radius", 0.0f, 0.0f, 50.0f);
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.start = Vec4(1.0f);
  // By default only alpha changes over a particle's life, from 1 to 0.
  ps.colorOverLifetime.end = r.Color("fadeTo", Vec4(1.0f, 1.0f, 1.0f, 0.0f));
  ps.trails.enabled = r.Bool("streaks", false);
  ps.trails.lifetime = r.Float("streakLength", 0.1f, 0.01f, 2.0f);
  ps.material = EffectMaterial(r.Bool("additive", true));
  object.transform().SetLocalPosition(r.Vector("offset", Vec3(0.0f)));
  object.transform().SetLocalEulerAngles(r.Vector("rotation", Vec3(-90.0f, 0.0f, 0.0f)));
}

}  // namespace

EffectLibrary& EffectLibrary::Get() {
  static EffectLibrary library;
  return library;
}

void EffectLibrary::EnsureLoaded(const std::string& effectsFolder) {
  if (attempted_) return;
  // Set before the load, so a broken file is reported once and not read again at each call.
  attempted_ = true;
  std::string error;
  if (!Load(effectsFolder, error)) Log::Error("effects: " + error);
}

// A failed call leaves templates_ and loaded_ as they were, so effects of an earlier load stay
// available. A successful one replaces the deque, and pointers that Find gave out before are then
// no longer valid.
bool EffectLibrary::Load(const std::string& effectsFolder, std::string& error) {
  attempted_ = true;
  const std::optional<std::string> text = Storage::ReadText(effectsFolder + "/" + FILE_NAME);
  if (!text) {
    error = std::string(FILE_NAME) + ": cannot be read";
    return false;
  }
  std::deque<std::pair<std::string, Template>> templates;
  try {
    const Json json = Json::parse(*text);
    const auto list = json.find("effects");
    if (list == json.end() || !list->is_object()) throw EffectError(std::string(FILE_NAME) + ": field 'effects' should be an object of effects");
    for (auto it = list->begin(); it != list->end(); ++it) {
      const std::string path = "effects." + it.key();
      const Json& ej = it.value();
      // Made before the object check because Fail needs its path; the reads come after the check.
      const Reader r(ej, path);
      if (!ej.is_object()) r.Fail("", "should be an object (an effect)");
      const float lifetime = r.Float("lifetime", 1.0f, 0.01f, 60.0f);
      const bool unscaled = r.Bool("useUnscaledTime", false);
      const auto systems = ej.find("systems");
      if (systems == ej.end() || !systems->is_array() || systems->empty()) r.Fail("systems", "should be a list of particle systems");
      for (size_t i = 0; i < systems->size(); ++i)
        if (!(*systems)[i].is_object()) r.Fail("systems[" + std::to_string(i) + "]", "should be an object");
      Template made = Template::Build(it.key(), [&](GameObject& root) {
        GameEffect& effect = root.AddComponent<GameEffect>();
        effect.lifetime = lifetime;
        effect.useUnscaledTime = unscaled;
        for (size_t i = 0; i < systems->size(); ++i) {
          GameObject& child = root.scene().CreateGameObject(it.key() + "." + std::to_string(i), &root.transform());
          BuildSystem(child, Reader((*systems)[i], path + ".systems[" + std::to_string(i) + "]"), lifetime);
          // The list must be filled here: GameEffect's copy constructor takes a non-empty list as
          // the sign that the copy has to collect its own systems.
          effect.particleSystems.push_back(child.GetComponent<ParticleSystem>());
        }
      });
      templates.emplace_back(it.key(), made);
    }
  } catch (const Json::parse_error& e) {
    error = std::string(FILE_NAME) + ": is not valid JSON (" + e.what() + ")";
    return false;
  } catch (const EffectError& e) {
    error = e.what();
    return false;
  }
  templates_ = std::move(templates);
  loaded_ = true;
  return true;
}

// Compares the names one by one; they are unique because they were keys of one JSON object.
const Template* EffectLibrary::Find(std::string_view name) const {
  for (const auto& entry : templates_)
    if (entry.first == name) return &entry.second;
  return nullptr;
}

}  // namespace velora
