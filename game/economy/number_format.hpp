#pragma once
// The short-number format of every amount on screen: 999, 1.2K, 12.3K, 123K, 1.5M, 1.0T ...
// Groups of three digits take a suffix (K, M, B, then generated ones up to 10^306), the
// mantissa keeps up to `maxPrecision` decimals below 10, one below 100 and none above.
#include <string>

namespace velora {

enum class RoundingType { Default = 0, Up = 1, Down = 2 };

// `suffixSize` other than -1 wraps the suffix in a rich-text size tag; `useSpace` puts a space
// before it; `smallSuffix` turns it lower case (upper case otherwise). Zero, negative and
// non-finite numbers show as "0".
std::string GetNumberWithSuffix(double num, int maxPrecision, bool useSpace, float suffixSize, bool smallSuffix,
                                RoundingType rounding);
std::string GetNumberWithSuffix(float num, int maxPrecision, bool useSpace, float suffixSize, bool smallSuffix,
                                RoundingType rounding);

// The arguments every currency counter uses: one decimal at most, no space, no size tag,
// upper-case suffix, default rounding.
std::string ShortNumber(double num);

}  // namespace velora
