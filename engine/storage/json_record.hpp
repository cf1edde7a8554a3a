#pragma once
// Records as JSON. A record lists its fields once, in declaration order:
//
//   struct Example {
//     int count = 3;
//     std::vector<std::string> names;
//     template <class Self, class Visit>
//     static void VisitFields(Self& self, Visit& visit) {
//       visit("count", self.count);
//       visit("names", self.names);
//     }
//   };
//
// and both directions walk that one list. Writing keeps the order of the list (the save
// format depends on it); reading leaves every key the text does not carry at the record's
// default and ignores keys the record does not know.
//
// Field types: bool, integers, float, double, std::string, enumerations (as their integer),
// std::vector of any of these, and nested records.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace velora::json_record {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The indentation of every record file the game writes.
constexpr int INDENT = 4;

// The text could not be read as a record at all (not JSON, not an object).
class RecordError : public std::runtime_error {
 public:
  explicit RecordError(const std::string& what) : std::runtime_error(what) {}
};

// One field holds a value of the wrong type: "field 'levelPack.basicLevel' should be an
// integer, not a string". `field()` is the path of the key ("currency[1].amount").
class FieldError : public RecordError {
 public:
  FieldError(std::string field, const std::string& problem)
      : RecordError("field '" + field + "' " + problem), field_(std::move(field)) {}
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

namespace detail {
struct NameCollector;
struct Writer;
struct StrictReader;
struct LenientReader;
}  // namespace detail

template <class R>
concept Record = requires(R& record, const R& constRecord, detail::Writer& writer, detail::StrictReader& reader) {
  R::VisitFields(constRecord, writer);
  R::VisitFields(record, reader);
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// A float widened to double would print as 0.02500000037252903; the shortest decimal that
// reads back as the same float keeps the file as a person wrote or expects it.
inline double ShortestDouble(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return std::strtod(text, nullptr);
}

template <class T>
OrderedJson WriteValue(const T& value);

struct Writer {
  OrderedJson* object;
  template <class T>
  void operator()(const char* key, const T& value) {
    (*object)[key] = WriteValue(value);
  }
};

template <class T>
OrderedJson WriteValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return OrderedJson(value);
  } else if constexpr (std::is_enum_v<T>) {
    return OrderedJson(static_cast<long long>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return OrderedJson(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return OrderedJson(ShortestDouble(value));
  } else if constexpr (std::is_same_v<T, double>) {
    return OrderedJson(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return OrderedJson(value);
  } else if constexpr (IsVector<T>::value) {
    OrderedJson array = OrderedJson::array();
    for (const auto& element : value) array.push_back(WriteValue(element));
    return array;
  } else {
    static_assert(Record<T>, "field type has no JSON form");
    OrderedJson object = OrderedJson::object();
    Writer writer{&object};
    T::VisitFields(value, writer);
    return object;
  }
}

// Appends `text` as a JSON string. Plain text is copied as it is; anything needing escapes
// or not valid UTF-8 goes through the library, so the bytes match its own output.
inline void AppendString(std::string& out, const std::string& text) {
  bool plain = true;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (plain) {
    out += '"';
    out += text;
    out += '"';
  } else {
    out += OrderedJson(text).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  }
}

inline void AppendIndent(std::string& out, int indent, int depth) {
  out.append(static_cast<size_t>(indent) * static_cast<size_t>(depth), ' ');
}

template <class T>
void AppendValue(std::string& out, const T& value, int indent, int depth);

// Writes the indented text straight from the record, without building a document first;
// the result is byte for byte what the library prints for ToJson(record).dump(indent).
struct TextWriter {
  std::string* out;
  int indent;
  int depth;
  bool first = true;
  template <class T>
  void operator()(const char* key, const T& value) {
    out->append(first ? "\n" : ",\n");
    first = false;
    AppendIndent(*out, indent, depth + 1);
    AppendString(*out, key);
    out->append(": ");
    AppendValue(*out, value, indent, depth + 1);
  }
};

template <class T>
void AppendValue(std::string& out, const T& value, int indent, int depth) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    out += std::to_string(static_cast<long long>(value));
  } else if constexpr (std::is_integral_v<T>) {
    out += std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    out += WriteValue(value).dump();
  } else if constexpr (std::is_same_v<T, std::string>) {
    AppendString(out, value);
  } else if constexpr (IsVector<T>::value) {
    if (value.empty()) {
      out += "[]";
      return;
    }
    out += '[';
    for (size_t i = 0; i < value.size(); ++i) {
      out.append(i == 0 ? "\n" : ",\n");
      AppendIndent(out, indent, depth + 1);
      AppendValue(out, value[i], indent, depth + 1);
    }
    out += '\n';
    AppendIndent(out, indent, depth);
    out += ']';
  } else {
    static_assert(Record<T>, "field type has no JSON form");
    out += '{';
    TextWriter writer{&out, indent, depth};
    T::VisitFields(value, writer);
    if (!writer.first) {
      out += '\n';
      AppendIndent(out, indent, depth);
    }
    out += '}';
  }
}

inline std::string Found(const Json& json) {
  if (json.is_number_integer()) return "an integer";
  if (json.is_number_float()) return "a number with a fraction";
  if (json.is_array()) return "an array";
  if (json.is_object()) return "an object";
  if (json.is_null()) return "null";
  return std::string("a ") + json.type_name();
}

[[noreturn]] inline void Wrong(const std::string& path, const char* expected, const Json& json) {
  throw FieldError(path, std::string("should be ") + expected + ", not " + Found(json));
}

// Reads an integer that fits T. A number with a zero fraction (2.0) counts as an integer.
template <class T>
T ReadInteger(const Json& json, const std::string& path, const char* expected) {
  long double number = 0;
  if (json.is_number_unsigned()) {
    number = static_cast<long double>(json.get<unsigned long long>());
  } else if (json.is_number_integer()) {
    number = static_cast<long double>(json.get<long long>());
  } else if (json.is_number_float()) {
    const double d = json.get<double>();
    if (!std::isfinite(d) || std::floor(d) != d) Wrong(path, expected, json);
    number = d;
  } else {
    Wrong(path, expected, json);
  }
  if (number < static_cast<long double>(std::numeric_limits<T>::lowest()) ||
      number > static_cast<long double>(std::numeric_limits<T>::max()))
    throw FieldError(path, std::string("is out of range for ") + expected);
  return static_cast<T>(number);
}

template <class T>
void ReadValue(const Json& json, T& out, const std::string& path);

// Reads into the fields directly: on the first wrong value the whole read fails.
struct StrictReader {
  const Json* object;
  const std::string* prefix;
  template <class T>
  void operator()(const char* key, T& field) {
    const auto it = object->find(key);
    if (it == object->end()) return;
    ReadValue(*it, field, prefix->empty() ? std::string(key) : *prefix + "." + key);
  }
};

template <class T>
void ReadValue(const Json& json, T& out, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) Wrong(path, "true or false", json);
    out = json.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(json, path, "an integer"));
  } else if constexpr (std::is_integral_v<T>) {
    out = ReadInteger<T>(json, path, "an integer");
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.is_number()) Wrong(path, "a number", json);
    const double value = json.get<double>();
    if (std::is_same_v<T, float> && std::isfinite(value) && !std::isfinite(static_cast<float>(value)))
      throw FieldError(path, "is out of range for a number");
    out = static_cast<T>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) Wrong(path, "a string", json);
    out = json.get_ref<const std::string&>();
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) Wrong(path, "an array", json);
    T elements;
    elements.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
      // Each element starts from its type's defaults, like a record read on its own.
      elements.emplace_back();
      ReadValue(json[i], elements.back(), path + "[" + std::to_string(i) + "]");
    }
    out = std::move(elements);
  } else {
    static_assert(Record<T>, "field type has no JSON form");
    if (!json.is_object()) Wrong(path, "an object", json);
    StrictReader reader{&json, &path};
    T::VisitFields(out, reader);
  }
}

// Reads each top-level key on its own: a wrong value leaves that field at what it held
// and is reported; the other fields are still read.
struct LenientReader {
  const Json* object;
  std::vector<FieldError>* errors;
  template <class T>
  void operator()(const char* key, T& field) {
    const auto it = object->find(key);
    if (it == object->end()) return;
    T candidate = field;
    try {
      ReadValue(*it, candidate, key);
      field = std::move(candidate);
    } catch (const FieldError& error) {
      errors->push_back(error);
    }
  }
};

struct NameCollector {
  std::vector<std::string>* names;
  template <class T>
  void operator()(const char* key, const T&) {
    names->emplace_back(key);
  }
};

}  // namespace detail

// The record as a JSON object whose keys follow the field list.
template <Record R>
OrderedJson ToJson(const R& record) {
  return detail::WriteValue(record);
}

// The record as indented text, ready for a file. Text fields that are not valid UTF-8 are
// written with replacement characters rather than failing the save.
template <Record R>
std::string ToText(const R& record, int indent = INDENT) {
  if (indent < 0) return ToJson(record).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  std::string text;
  text.reserve(4096);
  detail::AppendValue(text, record, indent, 0);
  return text;
}

// Parses text that must hold one JSON object. Throws RecordError.
inline Json ParseObject(std::string_view text) {
  Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) throw RecordError("is not valid JSON");
  if (!json.is_object()) throw RecordError("should be a JSON object, not " + detail::Found(json));
  return json;
}

// Reads `object` into `record`; keys it lacks keep their values. Throws FieldError at the
// first wrong-typed value (the record is then partly read: read into a fresh record).
template <Record R>
void ReadStrict(const Json& object, R& record) {
  if (!object.is_object()) throw RecordError("should be a JSON object, not " + detail::Found(object));
  const std::string root;
  detail::StrictReader reader{&object, &root};
  R::VisitFields(record, reader);
}

// A fresh default record with the values of `text` applied. Throws RecordError/FieldError.
template <Record R>
R FromText(std::string_view text) {
  R record;
  ReadStrict(ParseObject(text), record);
  return record;
}

// Reads `object` into `record` key by key: a wrong-typed value keeps that field as it was
// and is returned among the errors; everything else is read.
template <Record R>
std::vector<FieldError> ReadLenient(const Json& object, R& record) {
  std::vector<FieldError> errors;
  if (!object.is_object()) throw RecordError("should be a JSON object, not " + detail::Found(object));
  detail::LenientReader reader{&object, &errors};
  R::VisitFields(record, reader);
  return errors;
}

// The keys of a record in declaration order.
template <Record R>
std::vector<std::string> FieldNames() {
  std::vector<std::string> names;
  detail::NameCollector collector{&names};
  const R record{};
  R::VisitFields(record, collector);
  return names;
}

}  // namespace velora::json_record
