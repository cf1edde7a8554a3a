/*
 * Checks how a record that lists its fields in a static VisitFields is turned into JSON text and
 * back. Sample holds one field of each supported shape, with Inner as the nested record, and the
 * tests write it, read it into a fresh record and compare fields or text. Strict reading through
 * FromText throws at a wrong value, while ReadLenient fills an existing record and returns the
 * errors. The last test holds the direct text writer against the JSON library's own print.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/json_record.hpp"

using namespace velora;
namespace jr = velora::json_record;

namespace {

// The gap between 0 and 7 shows that the number itself is stored: Blue is written as 7, not as its
// position 1.
enum class Colour { Red = 0, Blue = 7 };

struct Inner {
  int level = 2;
  std::string label = "inner";
  // Self is a template parameter so that one field list serves a const record being written and a
  // mutable one being read.
  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit) {
    visit("level", self.level);
    visit("label", self.label);
  }
};

// Most defaults differ from zero or empty, so a test can tell a default that was kept from a value
// that was merely cleared.
struct Sample {
  double money = 0.5;
  std::string name = "Player";
  Inner inner;
  bool flag = true;
  float skill = 0.975f;
  Colour colour = Colour::Blue;
  std::vector<std::string> names{"a"};
  std::vector<float> factors;
  std::vector<Inner> inners{Inner{}};
  int count = 3;
  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit) {
    visit("money", self.money);
    visit("name", self.name);
    visit("inner", self.inner);
    visit("flag", self.flag);
    visit("skill", self.skill);
    visit("colour", self.colour);
    visit("names", self.names);
    visit("factors", self.factors);
    visit("inners", self.inners);
    visit("count", self.count);
  }
};

}  // namespace

TEST(JsonRecordTest, WritesFieldsInDeclarationOrderWithFourSpaceIndent) {
  Sample s;
  // A whole float such as 4.0f must keep its ".0" in the text, and 0.1f must print as 0.1 without
  // the digits of its binary value.
  s.factors = {4.0f, 0.1f};
  const std::string expected =
      "{\n"
      "    \"money\": 0.5,\n"
      "    \"name\": \"Player\",\n"
      "    \"inner\": {\n"
      "        \"level\": 2,\n"
      "        \"label\": \"inner\"\n"
      "    },\n"
      "    \"flag\": true,\n"
      "    \"skill\": 0.975,\n"
      "    \"colour\": 7,\n"
      "    \"names\": [\n"
      "        \"a\"\n"
      "    ],\n"
      "    \"factors\": [\n"
      "        4.0,\n"
      "        0.1\n"
      "    ],\n"
      "    \"inners\": [\n"
      "        {\n"
      "            \"level\": 2,\n"
      "            \"label\": \"inner\"\n"
      "        }\n"
      "    ],\n"
      "    \"count\": 3\n"
      "}";
  EXPECT_EQ(jr::ToText(s), expected);
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((jr::FieldNames<Sample>()),
            (std::vector<std::string>{"money", "name", "inner", "flag", "skill", "colour", "names", "factors",
                                      "inners", "count"}));
}

TEST(JsonRecordTest, RoundTripGivesTheSameRecordAndText) {
  Sample s;
  s.money = 1234.0625;
  s.name = "Zoë \"quoted\"";
  s.inner.level = -5;
  s.flag = false;
  s.skill = 0.525f;
  s.colour = Colour::Red;
  s.names = {"x", "", "y"};
  // One third has no exact binary or short decimal form, so it tests that enough digits are
  // written to restore the same float.
  s.factors = {1.0f / 3.0f, 2.5f};
  s.inners = {Inner{1, "one"}, Inner{2, "two"}};
  s.count = 2147483647;
  const std::string text = jr::ToText(s);
  const Sample back = jr::FromText<Sample>(text);
  EXPECT_EQ(back.money, s.money);
  EXPECT_EQ(back.name, s.name);
  EXPECT_EQ(back.inner.level, -5);
  EXPECT_FALSE(back.flag);
  EXPECT_EQ(back.skill, s.skill);  // exact: the shortest decimal reads back as the same float
  EXPECT_EQ(back.colour, Colour::Red);
  EXPECT_EQ(back.names, s.names);
  EXPECT_EQ(back.factors, s.factors);
  ASSERT_EQ(back.inners.size(), 2u);
  EXPECT_EQ(back.inners[1].label, "two");
  EXPECT_EQ(back.count, s.count);
  // Comparing the text again also covers the fields not checked one by one, such as inner.label
  // and the first element of inners.
  EXPECT_EQ(jr::ToText(back), text);
}

TEST(JsonRecordTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  const Sample s = jr::FromText<Sample>(R"({"count": 9, "inner": {"label": "x"}, "stranger": [1, 2],
                                            "inners": [{"level": 4}, {}]})");
  EXPECT_EQ(s.count, 9);
  EXPECT_EQ(s.inner.label, "x");
  EXPECT_EQ(s.inner.level, 2);  // default kept inside a nested record
  EXPECT_EQ(s.name, "Player");
  EXPECT_EQ(s.skill, 0.975f);
  EXPECT_EQ(s.names, std::vector<std::string>{"a"});
  // The list in the text replaces the default list of one element; it is not appended to it, which
  // would give three.
  ASSERT_EQ(s.inners.size(), 2u);
  EXPECT_EQ(s.inners[0].level, 4);
  EXPECT_EQ(s.inners[0].label, "inner");  // list elements start from their own defaults
  EXPECT_EQ(s.inners[1].level, 2);
  const Sample empty = jr::FromText<Sample>("{}");
  EXPECT_EQ(jr::ToText(empty), jr::ToText(Sample{}));
}

TEST(JsonRecordTest, WrongTypedValueIsAnErrorNamingTheField) {
  struct Case {
    const char* text;
    const char* field;
  };
  // Paths join nested names with a dot and count list elements from 0, so the second name is
  // "names[1]". The value 1e12 is a whole number but does not fit an int, and 1e300 fits a double
  // but not a float.
  const Case cases[] = {
      {R"({"count": "3"})", "count"},
      {R"({"count": 2.5})", "count"},
      {R"({"count": 1e12})", "count"},
      {R"({"flag": 1})", "flag"},
      {R"({"name": null})", "name"},
      {R"({"skill": "fast"})", "skill"},
      {R"({"skill": 1e300})", "skill"},
      {R"({"colour": true})", "colour"},
      {R"({"names": "a"})", "names"},
      {R"({"names": ["a", 3]})", "names[1]"},
      {R"({"inner": []})", "inner"},
      {R"({"inner": {"level": false}})", "inner.level"},
      {R"({"inners": [{}, {"label": 5}]})", "inners[1].label"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)jr::FromText<Sample>(c.text);
      // Reached only when the read did not throw. It marks the test as failed without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const jr::FieldError& e) {
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(std::string(e.what()).find(std::string("field '") + c.field + "'"), std::string::npos) << e.what();
    }
  }
  // An integral number is an integer whatever its spelling.
  EXPECT_EQ(jr::FromText<Sample>(R"({"count": 4.0})").count, 4);
  EXPECT_EQ(jr::FromText<Sample>(R"({"money": 7})").money, 7.0);
}

TEST(JsonRecordTest, TextThatIsNotAnObjectIsARecordError) {
  // Besides other JSON types, these cover empty text, an unclosed object, text after a complete
  // object, and bytes that are not UTF-8 before one.
  for (const char* text : {"", "[]", "3", "\"x\"", "{\"count\": 3", "{} trailing", "\xff\xfe{}"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW((void)jr::FromText<Sample>(text), jr::RecordError);
  }
}

TEST(JsonRecordTest, LenientReadKeepsTheDefaultOfEachWrongKeyAndReadsTheRest) {
  Sample s;
  const auto errors = jr::ReadLenient(
      jr::Json::parse(R"({"count": "many", "name": "Ann", "inner": {"level": 8, "label": 1}, "skill": 0.5})"), s);
  ASSERT_EQ(errors.size(), 2u);
  // Errors come in the order of the record's fields, not of the keys in the text: inner is visited
  // before count, although count is written first.
  EXPECT_EQ(errors[0].field(), "inner.label");
  EXPECT_EQ(errors[1].field(), "count");
  EXPECT_EQ(s.count, 3);
  // The level of 8 was valid by itself, yet it is dropped along with the wrong label.
  EXPECT_EQ(s.inner.level, 2);  // a nested record is one key: kept whole
  EXPECT_EQ(s.name, "Ann");
  EXPECT_EQ(s.skill, 0.5f);
}

TEST(JsonRecordTest, InvalidUtf8InATextFieldDoesNotFailTheWrite) {
  Sample s;
  s.name = "bad\xff";
  const std::string text = jr::ToText(s);
  // The bad byte becomes U+FFFD, which is the three bytes EF BF BD in UTF-8, so the text stays
  // valid and can be read back.
  EXPECT_NE(text.find("\"name\": \"bad\xEF\xBF\xBD\""), std::string::npos);
  EXPECT_EQ(jr::FromText<Sample>(text).name, "bad\xEF\xBF\xBD");
}

TEST(JsonRecordTest, DirectTextIsExactlyTheLibraryPrintOfTheDocument) {
  std::vector<Sample> samples(4);
  samples[1].name = "tab\there \"q\" back\\slash \x01 ctl \x7f del Zoë ★";
  // In the third name a lead byte is followed by "(" instead of a continuation byte; the fourth
  // ends in the middle of a three-byte character.
  samples[1].names = {"", "line\nbreak", "\xc3\x28 broken", "\xe2\x82"};
  samples[1].factors = {1e-7f, 3.4e38f, -0.0f, 123456.789f};
  samples[1].money = 1e300;
  samples[2].names.clear();
  samples[2].inners.clear();
  samples[3].inners.assign(3, Inner{-7, "x"});
  // The lowest int is written as a subtraction because 2147483648 does not fit an int as a
  // literal.
  samples[3].count = -2147483647 - 1;
  for (size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    // An indent of 0 still breaks lines, while the -1 checked after this loop puts everything on
    // one line.
    for (int indent : {0, 2, 4}) {
      EXPECT_EQ(jr::ToText(samples[i], indent),
                jr::ToJson(samples[i]).dump(indent, ' ', false, jr::OrderedJson::error_handler_t::replace));
    }
    EXPECT_EQ(jr::ToText(samples[i], -1), jr::ToJson(samples[i]).dump(-1, ' ', false, jr::OrderedJson::error_handler_t::replace));
  }
}
