/*
 * Pins the numeric results of the easing functions and of keyframe curves, then checks that both
 * can be loaded from JSON data. The ease tests call EaseValue directly: a table of known values,
 * exact ends with clamping, and a walk that looks for overshoot. The curve tests build keys as
 * time, value, in tangent and out tangent, and compare Evaluate with hand-worked Hermite values.
 * The last test goes through the reflection calls: it reads a struct from a parsed Value, writes
 * it out again, and expects an error that locates an unknown key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Value.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {
namespace {

TEST(Ease, ValuesAtKnownTimes) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // At 0.5 an out ease gives 1 minus its in ease, as with 0.25 and 0.75 for quad. At 0.25 an
    // in-out ease gives half of the in ease at 0.5, as with 0.0625 for cubic. Back and elastic
    // break this halving, so their in-out rows cannot be derived from the in rows.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EnumToString(c.ease) << " at " << c.t;
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    // The index walk relies on the enumerators being contiguous from 0.
    for (int i = 0; i < EnumCount<Ease>(); ++i) {
        const auto ease = static_cast<Ease>(i);
        // Compared without tolerance: 2^(10t - 10), which fits the InExpo row, would give about
        // 0.001 at 0 unless that end is handled apart.
        EXPECT_EQ(EaseValue(ease, 0.f), 0.f) << EnumToString(ease);
        EXPECT_EQ(EaseValue(ease, 1.f), 1.f) << EnumToString(ease);
        // Times outside 0..1 are clamped.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.f) << EnumToString(ease);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.f) << EnumToString(ease);
    }
    EXPECT_EQ(DefaultEase, Ease::OutQuad);
}

TEST(Ease, OnlyBackAndElasticLeaveTheRange) {
    // lo and hi start at the ends of the range, so an ease that stays inside returns exactly 0 and
    // 1.
    auto range = [](Ease ease) {
        float lo = 0.f, hi = 1.f;
        for (int i = 1; i < 1000; ++i) {
            const float v = EaseValue(ease, static_cast<float>(i) / 1000.f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair(lo, hi);
    };
    // The table above has InBack at -0.0877 for 0.5; the walk must find a deeper dip to get under
    // -0.09.
    EXPECT_LT(range(Ease::InBack).first, -0.09f);
    EXPECT_GT(range(Ease::OutBack).second, 1.09f);
    EXPECT_LT(range(Ease::InOutBack).first, -0.09f);
    EXPECT_GT(range(Ease::InOutBack).second, 1.09f);
    EXPECT_GT(range(Ease::OutElastic).second, 1.3f);
    EXPECT_LT(range(Ease::InElastic).first, -0.3f);
    for (Ease ease : {Ease::OutQuad, Ease::InOutSine, Ease::OutBounce, Ease::InOutExpo, Ease::InOutCirc}) {
        const auto [lo, hi] = range(ease);
        EXPECT_GE(lo, 0.f) << EnumToString(ease);
        EXPECT_LE(hi, 1.f) << EnumToString(ease);
    }
}

TEST(AnimationCurve, HermiteBetweenKeysAndClampedOutside) {
    const AnimationCurve flat{{{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}}};
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);  // flat tangents: smoothstep
    EXPECT_EQ(flat.Evaluate(-3.f), 0.f);
    EXPECT_EQ(flat.Evaluate(4.f), 1.f);

    const AnimationCurve straight{{{0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}}};
    EXPECT_NEAR(straight.Evaluate(0.25f), 0.25f, 1e-6f);

    // Tangents are slopes per unit of time, so they scale with a segment's length.
    const AnimationCurve wide{{{0.f, 0.f, 0.f, 1.f}, {2.f, 1.f, 0.f, 0.f}, {3.f, 0.f, 0.f, 0.f}}};
    // Halfway through the segment of length 2, the values give 0.5 and the out tangent adds 0.125
    // * 2 * 1; without the length factor the result would be 0.625.
    EXPECT_NEAR(wide.Evaluate(1.f), 0.75f, 1e-6f);
    EXPECT_EQ(wide.Evaluate(2.f), 1.f);
    EXPECT_NEAR(wide.Evaluate(2.5f), 0.5f, 1e-6f);
    EXPECT_EQ(wide.Evaluate(3.f), 0.f);

    // A curve without keys evaluates to 0, and a single key gives its value at other times too.
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.f);
    EXPECT_EQ((AnimationCurve{{{0.3f, 0.7f, 0.f, 0.f}}}.Evaluate(0.9f)), 0.7f);
}

struct Look {
    AnimationCurve curve;
    Ease ease = DefaultEase;
    static void Reflect(auto& type) { type.Field("curve", &Look::curve).Field("ease", &Look::ease); }
};

TEST(AnimationCurve, CurvesAndEasesAreData) {
    const Value data = Value::Parse(R"({"ease": "InOutSine", "curve": {"keys": [
        {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
        {"time": 1, "value": 2, "inTangent": 0, "outTangent": 0}]}})");
    Look look;
    ReadContext context{"look.json"};
    RecordType<Look>().ReadFields(&look, data, context);
    EXPECT_EQ(look.ease, Ease::InOutSine);
    ASSERT_EQ(look.curve.keys.size(), 2u);
    EXPECT_EQ(look.curve.keys[1].value, 2.f);
    EXPECT_NEAR(look.curve.Evaluate(0.5f), 1.f, 1e-6f);

    // The copy starts with DefaultEase, so InOutSine can only have reached it through the written
    // data.
    WriteContext out;
    Look copy;
    RecordType<Look>().ReadFields(&copy, RecordType<Look>().WriteFields(&look, out), context);
    EXPECT_EQ(copy.curve.keys.size(), 2u);
    EXPECT_EQ(copy.ease, Ease::InOutSine);

    const Value bad = Value::Parse(R"({"curve": {"keys": [{"time": 0, "tangent": 1}]}})");
    try {
        RecordType<Look>().ReadFields(&look, bad, context);
        FAIL() << "unknown keyframe field accepted";
    } catch (const DataError& error) {
        // The message joins the context's name, the path to the bad key with its array index, and
        // the reason.
        EXPECT_EQ(std::string(error.what()), "look.json: /curve/keys/0/tangent: unknown field");
    }
}

}  // namespace
}  // namespace engine
