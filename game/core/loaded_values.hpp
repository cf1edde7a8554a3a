#pragma once
// Keeps the values of a loaded record within what the game can use. A file edited by hand or
// by a newer build may hold counters of 2^31, balances of 1e308 or lists of millions; each
// field is brought back into range with one warning line naming it, so nothing downstream
// overflows or stalls on it.
#include <cstddef>
#include <string>
#include <vector>

namespace velora {

class LoadedValues {
 public:
  explicit LoadedValues(std::string fileName) : fileName_(std::move(fileName)) {}

  void Clamp(const std::string& field, int& value, int low, int high);
  // Not-a-number and infinities take `fallback`.
  void Clamp(const std::string& field, float& value, float low, float high, float fallback);
  void Clamp(const std::string& field, double& value, double low, double high, double fallback);
  // Keeps at most `most` bytes of UTF-8 text, cut at a character boundary.
  void Bound(const std::string& field, std::string& text, std::size_t most);
  // Keeps the first `most` elements.
  template <class T>
  void Bound(const std::string& field, std::vector<T>& list, std::size_t most) {
    if (list.size() <= most) return;
    Warn(field, "held " + std::to_string(list.size()) + " entries", "kept the first " + std::to_string(most));
    list.resize(most);
  }
  void Bound(const std::string& field, std::vector<std::string>& list, std::size_t most, std::size_t mostBytesEach);

  // Reports an entry removed for holding `why`.
  void Drop(const std::string& field, const std::string& why) { Warn(field, why, "removed"); }

  int changedCount() const { return changed_; }

 private:
  void Warn(const std::string& field, const std::string& held, const std::string& now);

  std::string fileName_;
  int changed_ = 0;
};

}  // namespace velora
