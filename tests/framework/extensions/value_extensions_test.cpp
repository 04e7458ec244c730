/*
 * Tables of inputs and expected results for small value helpers: colours to and from hexadecimal
 * text, fractions and clamping, bit flags, and enum and number conversions. Most of the cases sit
 * at the borders of the rules, such as rounding halves, reversed limits, sign bits and text that
 * is too short.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "framework/extensions/ColorExtensions.h"
#include "framework/extensions/ConvertExtensions.h"
#include "framework/extensions/EnumExtensions.h"
#include "framework/extensions/FlagExtensions.h"
#include "framework/extensions/MathExtensions.h"

namespace framework {
namespace {

enum class Fruit { Apple, Pear, Plum };
enum class Lone { Only };

}  // namespace
}  // namespace framework

// The macro is used at global scope, so the namespaces are closed before it and the enums are
// named in full. The strings follow the order of the enumerators, and the conversion test relies
// on "Pear" meaning Fruit::Pear.
ENGINE_ENUM_NAMES(framework::Fruit, "Apple", "Pear", "Plum");
ENGINE_ENUM_NAMES(framework::Lone, "Only");

namespace framework {
namespace {

TEST(ColorExtensions, ToHexRoundsClampedChannelsHalvesToEven) {
    struct Case {
        engine::Color color;
        const char* hex;
    };
    const Case cases[] = {
        {{1.f, 0.f, 0.f, 1.f}, "FF0000"},
        {{0.f, 0.5f, 1.f, 0.f}, "0080FF"},         // 127.5 goes to the even 128; alpha is not written
        {{2.f, -1.f, 0.0588235f, 1.f}, "FF000F"},  // clamped; 14.99999 to 15
        {{0.5f / 255.f, 1.5f / 255.f, 2.5f / 255.f, 1.f}, "000202"},  // 0.5 → 0, 1.5 → 2, 2.5 → 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorExtensions::ToHex(c.color), c.hex);
    // Bytes are written as they are, with two digits each: 0x0C keeps its leading zero, and the
    // alpha of 0x10 is left out.
    EXPECT_EQ(ColorExtensions::ToHex(Color32{0xAB, 0x0C, 0xFE, 0x10}), "AB0CFE");
}

TEST(ColorExtensions, ToColorReadsSixOrEightDigitsBehindAnyPrefix) {
    struct Case {
        const char* text;
        Color32 color;
    };
    // After the leading marks are dropped, the text is cut into pieces of two characters. A fourth
    // piece gives the alpha, as 80 gives 128; with fewer than eight characters the alpha is 255.
    // White space is not removed first, so it takes up places in the pieces.
    const Case cases[] = {
        {"FF0000", {255, 0, 0, 255}},
        {"#FF000080", {255, 0, 0, 128}},
        {"0xFF0000", {255, 0, 0, 255}},
        {"0x#0x00ff7f", {0, 255, 127, 255}},
        {"#12 34 56", {0x12, 0x03, 0x04, 0x56}},  // eight left: "12", " 3", "4 ", "56"
        {" a0b1c2 ", {0x0A, 0x0B, 0x1C, 0x02}},   // " a", "0b", "1c", "2 "
        {"1234567", {0x12, 0x34, 0x56, 255}},     // a seventh character is ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorExtensions::ToColor(c.text), c.color) << c.text;
}

TEST(ColorExtensions, ToColorFailsOnShortOrNonHexadecimalText) {
    // Three digits are left here and five in the next case, both below the six that are needed.
    // Missing length is a range error, while a piece that cannot be read is an invalid argument.
    EXPECT_THROW(ColorExtensions::ToColor("#FFF"), std::out_of_range);
    EXPECT_THROW(ColorExtensions::ToColor("0xFFFFF"), std::out_of_range);
    EXPECT_THROW(ColorExtensions::ToColor("GG0000"), std::invalid_argument);
    EXPECT_THROW(ColorExtensions::ToColor("FF  00"), std::invalid_argument) << "a piece of white space only";
    // The last piece is "-1", which std::stoi would accept as a number, so signs have to be
    // refused separately.
    EXPECT_THROW(ColorExtensions::ToColor("FF0000-1"), std::invalid_argument);
}

TEST(ColorExtensions, GetWithAlphaKeepsTheColour) {
    EXPECT_EQ(ColorExtensions::GetWithAlpha({0.1f, 0.2f, 0.3f, 1.f}, 0.25f),
              (engine::Color{0.1f, 0.2f, 0.3f, 0.25f}));
}

TEST(MathExtensions, FracIsAlwaysInTheUnitInterval) {
    struct Case {
        float val;
        float frac;
    };
    // The fraction is measured upwards from the floor: -1.25 lies 0.75 above -2. Whole numbers
    // give 0 whatever their sign.
    const Case cases[] = {{-1.25f, 0.75f}, {2.5f, 0.5f}, {3.f, 0.f}, {-3.f, 0.f}, {0.f, 0.f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MathExtensions::Frac(c.val), c.frac) << c.val;
    // 1 - 1e-9 is not a float: the difference would round up to 1 itself.
    const float tiny = MathExtensions::Frac(-1e-9f);
    EXPECT_LT(tiny, 1.f);
    // The lower limit rules out a result that wraps round to 0 in order to stay below 1.
    EXPECT_GT(tiny, 0.99f);
    // An infinite value minus its own floor has no defined result. NaN is unequal even to itself,
    // so the check needs isnan.
    for (float none : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()})
        EXPECT_TRUE(std::isnan(MathExtensions::Frac(none))) << none;
}

TEST(MathExtensions, ClampTakesTheBordersInEitherOrder) {
    const glm::vec3 low{0.f, -1.f, 5.f};
    const glm::vec3 high{10.f, 1.f, 6.f};
    // This corner holds the lower limit in x and z but the upper one in y, so the limits have to
    // be sorted for each axis, not as whole vectors.
    const glm::vec3 mixedA{0.f, 1.f, 5.f};
    const glm::vec3 mixedB{10.f, -1.f, 6.f};
    const glm::vec3 value{-3.f, 0.5f, 9.f};
    // -3 is raised to 0, 0.5 lies within its limits, and 9 is lowered to 6.
    const glm::vec3 expected{0.f, 0.5f, 6.f};
    EXPECT_EQ(MathExtensions::Clamp(value, high, low), expected);
    EXPECT_EQ(MathExtensions::Clamp(value, low, high), expected);
    EXPECT_EQ(MathExtensions::Clamp(value, mixedA, mixedB), expected);
}

TEST(FlagExtensions, EverySetBitMustBeSetInEachWidth) {
    EXPECT_TRUE(FlagExtensions::HasFlag(6, 2));
    // 6 is binary 110 and 3 is 011. They share one bit, but the lowest is missing, so an overlap
    // is not enough.
    EXPECT_FALSE(FlagExtensions::HasFlag(6, 3));
    // A flag without bits asks for nothing and is therefore contained in any value, zero included.
    EXPECT_TRUE(FlagExtensions::HasFlag(0, 0));
    EXPECT_TRUE(FlagExtensions::HasFlag(std::uint8_t{0xF0}, std::uint8_t{0x80}));
    EXPECT_FALSE(FlagExtensions::HasFlag(std::uint8_t{0x7F}, std::uint8_t{0x80}));
    EXPECT_TRUE(FlagExtensions::HasFlag(std::int16_t{-1}, std::int16_t{0x4000}));
    // As a 16-bit value, -32768 is the sign bit alone, and 0x7FFF has all the other bits set.
    EXPECT_FALSE(FlagExtensions::HasFlag(std::int16_t{0x7FFF}, std::int16_t{-32768}));
    EXPECT_TRUE(FlagExtensions::HasFlag(std::int64_t{1} << 40 | 1, std::int64_t{1} << 40));
    // Narrowed to 32 bits, the flag would become 0 and the answer would turn true, so this case
    // needs the full width.
    EXPECT_FALSE(FlagExtensions::HasFlag(std::int64_t{1}, std::int64_t{1} << 40));
    EXPECT_TRUE(FlagExtensions::HasFlag(std::int64_t{123}, std::int64_t{0}));
}

TEST(EnumAndConvertExtensions, CountsMembersAndConverts) {
    static_assert(EnumExtensions::GetEnumElementsCount<Fruit>() == 3);
    // The argument only selects the enum type: Plum has the value 2, yet the count is 3.
    EXPECT_EQ(EnumExtensions::GetEnumElementsCount(Fruit::Plum), 3);
    EXPECT_EQ(EnumExtensions::GetEnumElementsCount(Lone::Only), 1);

    EXPECT_EQ(ConvertExtensions::ToInt(true), 1);
    EXPECT_EQ(ConvertExtensions::ToInt(false), 0);
    EXPECT_TRUE(ConvertExtensions::ToBool(-7));
    EXPECT_TRUE(ConvertExtensions::ToBool(1));
    EXPECT_FALSE(ConvertExtensions::ToBool(0));

    EXPECT_EQ(ConvertExtensions::StringToEnum<Fruit>("Pear"), Fruit::Pear);
    // Names have to match in case, and the text of a number is not taken as an enumerator's value.
    EXPECT_THROW(ConvertExtensions::StringToEnum<Fruit>("pear"), std::invalid_argument);
    EXPECT_THROW(ConvertExtensions::StringToEnum<Fruit>("1"), std::invalid_argument);
}

}  // namespace
}  // namespace framework
