/*
 * Fixes the exact text players see for an amount. Tables of inputs and expected strings run row by
 * row, and the trace names the row that failed. ShortNumber is checked with its fixed format
 * first, then GetNumberWithSuffix with the options that change suffix and rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/economy/number_format.hpp"

using namespace velora;

TEST(ShortNumber, ShowsEveryAmountWithItsGroupSuffix) {
  struct Case {
    double number;
    const char* shown;
  };
  // Rounding comes after scaling to the group: 9999 is 9.999 thousands and shows as 10.0K. From
  // 100 units up the decimal goes, so 123456 is 123K.
  const Case cases[] = {
      {0, "0"},         {57, "57"},        {100, "100"},      {101, "101"},      {999, "999"},
      {1000, "1.0K"},   {1234, "1.2K"},    {9999, "10.0K"},   {12345, "12.3K"},  {123456, "123K"},
      {1.5e6, "1.5M"},  {2.5e9, "2.5B"},   {1e12, "1.0T"},    {1e15, "1.0Q"},    {1e18, "1.0Q"},
      {1e33, "1.0D"},   {1e36, "1.0UD"},   {1e300, "1.0C"},   {1e303, "1.0UC"},  {1e306, "1.0DC"},
      {-5, "0"},        {57.4, "57"},      {99.6, "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ShortNumber(c.number), c.shown);
  }
}

TEST(ShortNumber, InfinityAndNanShowAsZeroAndTheLargestDoubleItsGroup) {
  EXPECT_EQ(ShortNumber(std::numeric_limits<double>::infinity()), "0");
  EXPECT_EQ(ShortNumber(std::nan("")), "0");
  // The largest double is about 1.8e308, or 180 units of 1e306.
  EXPECT_EQ(ShortNumber(std::numeric_limits<double>::max()), "180DC");
}

TEST(GetNumberWithSuffix, OptionsShapeTheSuffixAndTheRounding) {
  struct Case {
    double number;
    int precision;
    bool space;
    float size;
    bool small;
    RoundingType rounding;
    const char* shown;
  };
  // A size of -1 adds no tag. Default rounding would turn 1299 into 1.3K, while Down keeps 1.2K.
  const Case cases[] = {
      {1234, 1, true, -1, false, RoundingType::Default, "1.2 K"},
      {1234, 1, false, -1, true, RoundingType::Default, "1.2k"},
      {1234, 1, false, 40, false, RoundingType::Default, "1.2<size=40>K</size>"},
      {1234, 2, false, -1, false, RoundingType::Default, "1.23K"},
      {1299, 1, false, -1, false, RoundingType::Down, "1.2K"},
      {1201, 1, false, -1, false, RoundingType::Up, "1.3K"},
      {15550, 1, false, -1, false, RoundingType::Down, "15.5K"},
      {150.4, 1, false, -1, false, RoundingType::Up, "151"},
      {57, 1, true, 40, false, RoundingType::Default, "57"},  // no suffix: nothing to wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(GetNumberWithSuffix(c.number, c.precision, c.space, c.size, c.small, c.rounding), c.shown);
  }
  EXPECT_EQ(GetNumberWithSuffix(1234.0f, 1, false, -1.0f, false, RoundingType::Default), "1.2K");
}
