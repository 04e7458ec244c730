#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/prefs/PreferenceStore.h"
#include "framework/core/JsonClient.h"
#include "framework/data/EncryptedPrefs.h"

namespace framework {
namespace {

struct GuardFixture : ::testing::Test {
    engine::PreferenceStore store;
    engine::Random random{5};
    ExtendedJsonClient json;
    std::shared_ptr<EncryptedPrefsSettings> settings = [] {
        auto s = std::make_shared<EncryptedPrefsSettings>();
        s->privateKey = "K3yK3yK3yK3yK3yK3yK3";
        for (int i = 0; i < 10; ++i) s->salts.push_back("SaltSal" + std::to_string(i));
        return s;
    }();
    EncryptedPrefs prefs{store, json, settings, random};
};

TEST_F(GuardFixture, ValueIsStoredReadableWithDigestAndSaltIndex) {
    prefs.SetInt(PrefsKey::Money, 250);
    EXPECT_EQ(prefs.GetInt(PrefsKey::Money, -1), 250);
    EXPECT_EQ(store.GetInt("Money"), 250);
    const std::string digest = store.GetString("Money_encryption_check");
    ASSERT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    const int index = store.GetInt("Money_used_key", -1);
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 9);
}

TEST_F(GuardFixture, TamperingFailsTheCheck) {
    struct Case {
        const char* name;
        std::function<void(engine::PreferenceStore&)> tamper;
    };
    const Case cases[] = {
        {"value changed", [](auto& s) { s.SetInt("Money", 251); }},
        {"salt index moved", [](auto& s) { s.SetInt("Money_used_key", (s.GetInt("Money_used_key") + 1) % 10); }},
        {"salt index out of range", [](auto& s) { s.SetInt("Money_used_key", 10); }},
        {"negative salt index", [](auto& s) { s.SetInt("Money_used_key", -1); }},
        {"digest removed", [](auto& s) { s.DeleteKey("Money_encryption_check"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.SetInt(PrefsKey::Money, 250);
        c.tamper(store);
        EXPECT_EQ(prefs.GetInt(PrefsKey::Money, -1), -1);
    }
    store.SetInt("Meat", 5);  // written by the plain store: no records
    EXPECT_EQ(prefs.GetInt(PrefsKey::Meat, -1), -1);
}

TEST_F(GuardFixture, FloatCheckUsesTheFlooredThousandths) {
    prefs.SetFloat(PrefsKey::MasterVolume, 0.5f);
    store.SetFloat("MasterVolume", 0.5004f);
    EXPECT_FLOAT_EQ(prefs.GetFloat(PrefsKey::MasterVolume, -1.f), 0.5004f);
    store.SetFloat("MasterVolume", 0.6f);
    EXPECT_EQ(prefs.GetFloat(PrefsKey::MasterVolume, -1.f), -1.f);

    struct Case {
        float value;
        const char* text;
    };
    const Case texts[] = {{0.5f, "500"},
                          {-0.0f, "0"},
                          {-0.0001f, "-1"},
                          {1e10f, "9999999827968"},
                          {std::numeric_limits<float>::quiet_NaN(), "NaN"},
                          {std::numeric_limits<float>::infinity(), "Infinity"},
                          {-std::numeric_limits<float>::max(), "-Infinity"}};
    for (const Case& c : texts) EXPECT_EQ(EncryptedPrefs::FloatValueText(c.value), c.text) << c.value;
    for (float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e38f}) {
        prefs.SetFloat(PrefsKey::MusicVolume, odd);
        const float back = prefs.GetFloat(PrefsKey::MusicVolume, -1.f);
        EXPECT_TRUE(back == odd || (std::isnan(back) && std::isnan(odd))) << odd;
    }
}

TEST_F(GuardFixture, StringsEmptyValuesAndDelete) {
    prefs.SetString(PrefsKey::CurrentRifle, "");
    EXPECT_EQ(prefs.GetString(PrefsKey::CurrentRifle, "x"), "");
    prefs.DeleteKey(PrefsKey::CurrentRifle);
    EXPECT_FALSE(prefs.HasKey(PrefsKey::CurrentRifle));
    EXPECT_FALSE(store.HasKey("CurrentRifle_encryption_check"));
    EXPECT_FALSE(store.HasKey("CurrentRifle_used_key"));
}

TEST_F(GuardFixture, JsonGetOnAbsentOrTamperedKeyGivesZeroAndMalformedRaises) {
    EXPECT_EQ(prefs.Get<int>(PrefsKey::Meat), 0);
    prefs.Set(PrefsKey::Meat, 42);
    EXPECT_EQ(prefs.Get<int>(PrefsKey::Meat), 42);
    store.SetString("Meat", "43");
    EXPECT_EQ(prefs.Get<int>(PrefsKey::Meat), 0) << "a failed check reads as empty text";
    prefs.SetString(PrefsKey::Meat, "{oops");
    EXPECT_THROW(prefs.Get<int>(PrefsKey::Meat), engine::DataError);
}

TEST_F(GuardFixture, SameValueTwiceUsuallyGetsAnotherSalt) {
    std::set<int> indices;
    for (int i = 0; i < 20; ++i) {
        prefs.SetInt(PrefsKey::Money, 7);
        indices.insert(store.GetInt("Money_used_key"));
        EXPECT_EQ(prefs.GetInt(PrefsKey::Money, -1), 7);
    }
    EXPECT_GT(indices.size(), 1u);
}

}  // namespace
}  // namespace framework
