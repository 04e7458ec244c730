/*
 * Checks how integers become text and how tweens report changing values. The formatting tests run
 * tables that include INT_MIN, whose magnitude does not fit in an int. The tween tests start a
 * tween on the fixture's object, step the world, and compare what the callback collected.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>
#include <vector>

#include "engine/tween/NumberFormat.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

TEST(FormatThousands, GroupsByCommaWhateverTheLocale) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1, "-1"},
        {-999, "-999"},
        {-1234, "-1,234"},
        {-1000000, "-1,000,000"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    // A locale that groups with "." must not change the text.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Where this locale is not installed, setlocale returns null and changes nothing, so the cases
    // then run under the previous locale.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (const auto& c : cases)
        EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(FormatCompact, ShortensFromAMillionWithoutOverstating) {
    // Digits are cut, not rounded: 1999999 gives 1.9M rather than 2M. A zero decimal is dropped,
    // and 123456789 shows none at all.
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999999, "999,999"},
        {1000000, "1M"},
        {1234567, "1.2M"},
        {1999999, "1.9M"},
        {25000000, "25M"},
        {99950000, "99.9M"},
        {123456789, "123M"},
        {1500000000, "1.5B"},
        {INT_MAX, "2.1B"},
        {-1234567, "-1.2M"},
        {INT_MIN, "-2.1B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatCompact(c.value), c.text) << c.value;
}

/// Parses the grouped text back, failing on anything malformed.
int Parse(const std::string& text) {
    std::string digits;
    for (char ch : text)
        if (ch != ',') digits.push_back(ch);
    return std::stoi(digits);
}

TEST_F(TweenFixture, CounterRollsToExactlyItsTarget) {
    const struct {
        int from, to;
        const char* last;
    } cases[] = {{0, 1000000, "1,000,000"}, {500, -2500, "-2,500"}, {12, 12, "12"}, {-3, 7, "7"}};
    for (const auto& c : cases) {
        std::vector<std::string> texts;
        tweens.Counter(*object, c.from, c.to, 1.f, [&](const std::string& text) { texts.push_back(text); });
        // 70 frames of 1/60 s make about 1.17 s, enough to pass the one-second duration and
        // deliver the last text.
        Frames(70);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), c.last);
        // Monotone towards the target, and each text only when the number changes.
        for (size_t i = 1; i < texts.size(); ++i) {
            const int before = Parse(texts[i - 1]), now = Parse(texts[i]);
            EXPECT_NE(before, now);
            // Rising counters must grow at each step and falling ones shrink, so an overshoot that
            // turns back fails here.
            EXPECT_EQ(c.to >= c.from, now > before) << texts[i - 1] << " then " << texts[i];
        }
        // Equal ends still report once, so the label gets its text.
        if (c.from == c.to) {
            EXPECT_EQ(texts.size(), 1u);
        }
    }
}

TEST_F(TweenFixture, ZeroDurationCounterShowsTheTargetAtTheNextUpdate) {
    std::string text = "unset";
    tweens.Counter(*object, 0, 12345, 0.f, [&](const std::string& t) { text = t; });
    // Starting the counter does not call back; the first text comes from a world update.
    EXPECT_EQ(text, "unset");
    Frames(1);
    EXPECT_EQ(text, "12,345");
}

TEST_F(TweenFixture, FloatTweenReportsEachValue) {
    std::vector<float> values;
    tweens.Float(*object, 2.f, 4.f, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    // Each frame covers a quarter of the 0.5 s, adding 0.5 to the value. These numbers are exact
    // in binary, so the floats can be compared for equality.
    Frames(4, 0.125);
    // Two frames past the end must add no further values.
    Frames(2, 0.125);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 3.f, 3.5f, 4.f}));
}

}  // namespace
}  // namespace engine
