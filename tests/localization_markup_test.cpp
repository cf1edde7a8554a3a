#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/util/localization_manager.hpp"
#include "game/util/text_placeholders.hpp"

using namespace velora;

namespace {

constexpr const char* ORDINAL = "{0}[0;11-13=th,*1=st,*2=nd,*3=rd;th]";

struct MarkupCase {
  const char* text;
  std::vector<std::string> vars;
  const char* expected;
  // Error line expected in the log ("" for none).
  const char* error;
};

class MarkupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetEcho(true); }
};

void ExpectCases(const std::vector<MarkupCase>& cases) {
  for (const MarkupCase& c : cases) {
    Log::Clear();
    std::string vars;
    for (const auto& v : c.vars) vars += "'" + v + "' ";
    SCOPED_TRACE(std::string("text: ") + c.text + "  vars: " + vars);
    EXPECT_EQ(LocalizationManager::ParseString(c.text, c.vars), c.expected);
    if (*c.error) {
      ASSERT_EQ(Log::Errors().size(), 1u);
      EXPECT_EQ(Log::Errors()[0], c.error);
    } else {
      EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];
    }
  }
}

}  // namespace

TEST_F(MarkupTest, OrdinalsByExactValueAndByLastDigit) {
  ExpectCases({
      {"{0}[0;1=st,2=nd,3=rd;th]", {"1"}, "1st", ""},
      {"{0}[0;1=st,2=nd,3=rd;th]", {"2"}, "2nd", ""},
      {"{0}[0;1=st,2=nd,3=rd;th]", {"3"}, "3rd", ""},
      {"{0}[0;1=st,2=nd,3=rd;th]", {"4"}, "4th", ""},
      {"{0}[0;1=st,2=nd,3=rd;th]", {"11"}, "11th", ""},
      {"{0}[0;1=st,2=nd,3=rd;th]", {"21"}, "21th", ""},  // exact values only
      {ORDINAL, {"1"}, "1st", ""},
      {ORDINAL, {"11"}, "11th", ""},
      {ORDINAL, {"12"}, "12th", ""},
      {ORDINAL, {"13"}, "13th", ""},
      {ORDINAL, {"21"}, "21st", ""},
      {ORDINAL, {"22"}, "22nd", ""},
      {ORDINAL, {"103"}, "103rd", ""},
      {ORDINAL, {"0"}, "0th", ""},
      {"[0;*1=st;th]", {"21"}, "st", ""},
      {"[0;*1=st;th]", {"11"}, "st", ""},  // nothing catches 11 before the last-digit rule
      {"[0;*1=st;th]", {"20"}, "th", ""},
  });
}

TEST_F(MarkupTest, RangesIncludeBothEndsAndLastDigitRangesUseModulo) {
  ExpectCases({
      {"[0;2-4=few;many]", {"2"}, "few", ""},
      {"[0;2-4=few;many]", {"4"}, "few", ""},
      {"[0;2-4=few;many]", {"5"}, "many", ""},
      {"[0;2-4=few;many]", {"1"}, "many", ""},
      {"[0;*2-4=few;many]", {"23"}, "few", ""},
      {"[0;*2-4=few;many]", {"25"}, "many", ""},
      {"[0;*12-14=few;many]", {"3"}, "few", ""},  // bounds are taken modulo 10 as well
      {"[0;*1=one,*2-4=few;many]", {"31"}, "one", ""},
      {"[0;1=first,1=second;other]", {"1"}, "first", ""},  // the first matching rule wins
  });
}

TEST_F(MarkupTest, VariableIndexAndSeveralGroups) {
  ExpectCases({
      {"{0} coin[0;1=;s], {1} gem[1;1=;s]", {"1", "5"}, "1 coin, 5 gems", ""},
      {"{1} of {0}: [1;1=st;th] [0;1=x;y]", {"1", "2"}, "2 of 1: th x", ""},
      // The same group twice gives the same form twice.
      {"[0;1=a;b][0;1=a;b]", {"1"}, "aa", ""},
      {"Level {0}", {"7"}, "Level 7", ""},
      {"no markup, {1}", {"7"}, "no markup, {1}", ""},  // placeholder without a value stays
      {"", {"7"}, "", ""},
      // Blanks around numbers are read like the numbers; forms keep their blanks.
      {"[ 0 ; 1 = one ; other]", {" 1 "}, " one ", ""},
      {"[0;+1=one;other]", {"1"}, "one", ""},
      // A chosen form is not searched again for markup.
      {"[0;1=[x;other]", {"1"}, "[x", ""},
      // A group does not run over a line break: the first "[" here is plain text.
      {"a[b\n[0;1=one;other]", {"1"}, "a[b\none", ""},
      {"unclosed [0;1=one;other", {"1"}, "unclosed [0;1=one;other", ""},
      {"[]", {"1"}, "", "Failed to parse suffix! suffix lenght: 1"},
  });
}

TEST_F(MarkupTest, MalformedGroupsBecomeEmptyAndLogOneLine) {
  const char* FAILED = "Failed to parse suffix!";
  ExpectCases({
      {"x[0;th]y", {"2"}, "xy", "Failed to parse suffix! suffix lenght: 2"},
      {"[0;1=a;b;c]", {"2"}, "", "Failed to parse suffix! suffix lenght: 4"},
      {"[nope]", {"2"}, "", "Failed to parse suffix! suffix lenght: 1"},
      {"[0;1st;th]", {"1"}, "", FAILED},          // rule without "="
      {"[0;1=st,2nd;th]", {"2"}, "", FAILED},     // a broken rule before the match
      {"[0;1=st,2nd;th]", {"1"}, "st", ""},       // ... but rules after the match are not read
      {"[0;1=a=b;th]", {"1"}, "", FAILED},        // two "=" in one rule
      {"[0;;th]", {"1"}, "", FAILED},             // an empty rule list is one empty rule
      {"[0;1=st,;th]", {"5"}, "", FAILED},        // trailing comma: an empty rule
      {"[x;1=st;th]", {"1"}, "", FAILED},         // index not a number
      {"[-1;1=st;th]", {"1"}, "", FAILED},
      {"[3;1=st;th]", {"1"}, "", FAILED},         // index past the variables
      {"[-2;1=st;th]", {"1"}, "", FAILED},        // negative index
      {"[0;1=st;th]", {"one"}, "", FAILED},       // variable not a number
      {"[0;1=st;th]", {"-1"}, "", FAILED},
      {"[0;1=st;th]", {""}, "", FAILED},
      {"[0;1=st;th]", {"99999999999999999999"}, "", FAILED},  // out of range
      {"[0;a=st;th]", {"1"}, "", FAILED},         // selector not a number
      {"[0;=st;th]", {"1"}, "", FAILED},
      {"[0;-1=st;th]", {"1"}, "", FAILED},        // reads as the range "" to "1"
      {"[0;1-x=st;th]", {"1"}, "", FAILED},
      {"[0;1-2-3=st;th]", {"1"}, "", FAILED},     // three bounds
      {"[0;*=st;th]", {"1"}, "", FAILED},
      {"[0;1-*3=st;th]", {"1"}, "", FAILED},      // "*" only leads the selector
      {"[0;1=st;th]", {}, "", FAILED},            // no variables at all
      {"{0}[0;th] and [0;1=st;th]", {"1"}, "1 and st", "Failed to parse suffix! suffix lenght: 2"},
  });
}

TEST_F(MarkupTest, WithoutVariablesTheTextIsReturnedAsIs) {
  EXPECT_EQ(LocalizationManager::ParseString("{0}[0;1=st;th]"), "{0}[0;1=st;th]");
  EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(MarkupTest, ParsePluralizationReadsOneGroup) {
  EXPECT_EQ(LocalizationManager::ParsePluralization("[0;11-13=th,*1=st;th]", {"41"}), "st");
  EXPECT_EQ(LocalizationManager::ParsePluralization("[0;11-13=th,*1=st;th]", {"111"}), "st");
  EXPECT_EQ(LocalizationManager::ParsePluralization("[0;11-13=th,*1=st;th]", {"12"}), "th");
  EXPECT_TRUE(Log::Errors().empty());
  // Only the first group of the argument counts.
  EXPECT_EQ(LocalizationManager::ParsePluralization("[0;1=a;b][0;1=c;d]", {"1"}), "a");
}

TEST_F(MarkupTest, NumberSuffixDropsTheDigitsOfTheNumber) {
  struct Case { const char* text; int number; const char* expected; };
  const Case cases[] = {
      {ORDINAL, 1, "st"},   {ORDINAL, 2, "nd"},   {ORDINAL, 3, "rd"},  {ORDINAL, 4, "th"},
      {ORDINAL, 11, "th"},  {ORDINAL, 12, "th"},  {ORDINAL, 21, "st"}, {ORDINAL, 102, "nd"},
      {"2[0;2=nd;th]", 2, "nd"},        // placeholders already filled
      {"{0}. Platz", 1, ". Platz"},     // no markup
      {"{0}{0}x", 11, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + std::string(" n=") + std::to_string(c.number));
    EXPECT_EQ(LocalizationManager::NumberSuffix(c.text, c.number), c.expected);
  }
  EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(MarkupTest, PlaceholderFilling) {
  struct Case { const char* text; std::vector<std::string> values; const char* expected; };
  const Case cases[] = {
      {"{0} and {1}", {"a", "b"}, "a and b"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{2}", {"a", "b"}, "{2}"},
      {"{0:N}", {"a"}, "{0:N}"},
      {"{{0}}", {"a"}, "{a}"},
      {"{", {"a"}, "{"},
      {"{}", {"a"}, "{}"},
      {"{-1}", {"a"}, "{-1}"},
      {"{99999999999999999999999}", {"a"}, "{99999999999999999999999}"},
      {"{0}", {"{0}"}, "{0}"},  // a value is not filled again
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextPlaceholders::Fill(c.text, c.values), c.expected);
  }
}
