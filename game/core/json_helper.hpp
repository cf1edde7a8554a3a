#pragma once
// JSON lists in the one form the configuration delivers them: an object whose single key
// "Items" holds the array, {"Items": [...]}. A bare top-level array is not accepted.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/json_record.hpp"

namespace velora {

class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> Items;

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit& visit) {
      visit("Items", self.Items);
    }
  };

  // The array under "Items". Nothing when the object has no "Items" or it is null (the list
  // was never set). Throws json_record::RecordError when the text is not JSON or not an
  // object (a bare array), and json_record::FieldError when an element is of the wrong type;
  // elements that are records take their defaults for the keys they lack.
  template <class T>
  static std::optional<std::vector<T>> FromJson(std::string_view json) {
    const json_record::Json object = json_record::ParseObject(json);
    const auto items = object.find("Items");
    if (items == object.end() || items->is_null()) return std::nullopt;
    Wrapper<T> wrapper;
    json_record::ReadStrict(object, wrapper);
    return std::move(wrapper.Items);
  }

  // {"Items": [...]}, compact or indented like the game's record files.
  template <class T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
    Wrapper<T> wrapper{array};
    return json_record::ToJson(wrapper).dump(prettyPrint ? json_record::INDENT : -1);
  }
};

}  // namespace velora
