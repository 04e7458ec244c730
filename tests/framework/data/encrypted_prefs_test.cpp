/*
 * Checks preferences guarded against outside edits. A value is stored readable, with an MD5 digest
 * and the index of the salt that went into it under two companion keys; a read whose digest does
 * not match gives the caller's default. The tests write through EncryptedPrefs, alter or inspect
 * the bare store beneath it, and read back through EncryptedPrefs. A table of fixed digests pins
 * the stored format, and the last test covers settings that are absent or invalid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Md5.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/data/EncryptedPrefs.h"
#include "framework/json/JsonClients.h"

namespace framework {
namespace {

struct GuardFixture : ::testing::Test {
    engine::PreferenceStore store;
    // The fixed seed repeats the same salt draws on every run, so the tests that depend on which
    // salts come up do not vary.
    engine::Random random{5};
    ExtendedJsonClient json;
    // A 20-character private key and ten salts of eight characters. The last digit of a salt is
    // its index, so index 3 means SaltSal3, the salt the known answers are built on.
    std::shared_ptr<EncryptedPrefsSettings> settings = [] {
        auto s = std::make_shared<EncryptedPrefsSettings>();
        s->privateKey = "K3yK3yK3yK3yK3yK3yK3";
        for (int i = 0; i < 10; ++i)
            s->salts.push_back("SaltSal" + std::to_string(i));
        return s;
    }();
    // Members are initialised in declaration order and this one takes the four above, so it has to
    // stay last.
    EncryptedPrefs prefs{store, json, settings, random};
};

TEST_F(GuardFixture, ValueIsStoredReadableWithDigestAndSaltIndex) {
    prefs.SetInt(PrefsKey::Money, 250);
    EXPECT_EQ(prefs.GetInt(PrefsKey::Money, -1), 250);
    EXPECT_EQ(store.GetInt("Money"), 250);
    const std::string digest = store.GetString("Money_encryption_check");
    // An MD5 digest has 128 bits, which makes 32 hex digits; the next check also fixes them as
    // lower case.
    ASSERT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The fallback of -1 lies outside 0 to 9, so a missing index record fails the range check.
    const int index = store.GetInt("Money_used_key", -1);
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 9);
}

TEST_F(GuardFixture, TamperingFailsTheCheck) {
    struct Case {
        const char* name;
        std::function<void(engine::PreferenceStore&)> tamper;
    };
    // Moving the salt index wraps round, so 9 becomes 0 and the index stays valid: only the digest
    // can expose that case. The indices 10 and -1 name no salt among the ten, and a read has to
    // answer with the default for them too.
    const Case cases[] = {
        {"value changed", [](auto& s) { s.SetInt("Money", 251); }},
        {"salt index moved",
         [](auto& s) { s.SetInt("Money_used_key", (s.GetInt("Money_used_key") + 1) % 10); }},
        {"salt index out of range", [](auto& s) { s.SetInt("Money_used_key", 10); }},
        {"negative salt index", [](auto& s) { s.SetInt("Money_used_key", -1); }},
        {"digest removed", [](auto& s) { s.DeleteKey("Money_encryption_check"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes a fresh valid value with its records, so each case is judged on its own change
        // and not on damage from the one before.
        prefs.SetInt(PrefsKey::Money, 250);
        c.tamper(store);
        EXPECT_EQ(prefs.GetInt(PrefsKey::Money, -1), -1);
    }
    store.SetInt("Meat", 5);  // written by the plain store: no records
    EXPECT_EQ(prefs.GetInt(PrefsKey::Meat, -1), -1);
}

// The digest covers the value times 1000, rounded down. 0.5 gives 500 and 0.5004 gives 500.4, also
// 500, so that edit passes and the altered value is returned; 0.6 gives 600 and is refused.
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
    // Negative zero loses its sign, and -0.0001 becomes -0.1, which rounds down to -1. The product
    // is a single-precision float: 1e10 times 1000 lands on 9999999827968, the float nearest to
    // 1e13. The lowest float overflows to minus infinity.
    const Case texts[] = {{0.5f, "500"},
                          {-0.0f, "0"},
                          {-0.0001f, "-1"},
                          {1e10f, "9999999827968"},
                          {std::numeric_limits<float>::quiet_NaN(), "NaN"},
                          {std::numeric_limits<float>::infinity(), "Infinity"},
                          {-std::numeric_limits<float>::max(), "-Infinity"}};
    for (const Case& c : texts)
        EXPECT_EQ(EncryptedPrefs::FloatValueText(c.value), c.text) << c.value;
    // 3e38 times 1000 overflows, so its digest text is that of infinity, yet the value itself is
    // stored unscaled and comes back intact. NaN never equals itself, hence the separate isnan
    // test.
    for (float odd :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e38f}) {
        prefs.SetFloat(PrefsKey::MusicVolume, odd);
        const float back = prefs.GetFloat(PrefsKey::MusicVolume, -1.f);
        EXPECT_TRUE(back == odd || (std::isnan(back) && std::isnan(odd))) << odd;
    }
}

// An empty string is a real guarded value, so the read gives it back instead of the fallback "x".
// Deleting the key has to take the digest and the salt index along.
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
    // Changes the text but leaves the old digest, so the check fails before the 43 can be used.
    store.SetString("Meat", "43");
    EXPECT_EQ(prefs.Get<int>(PrefsKey::Meat), 0) << "a failed check reads as empty text";
    // Written through the guard, this text gets a matching digest, passes the check and reaches
    // the JSON parser, whose error is passed on to the caller.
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
    // Successive draws may repeat, so the test asks only for more than one salt in 20 writes.
    EXPECT_GT(indices.size(), 1u);
}

// Known answers: MD5 of "<tag>_<private key>_<salt 3>_<value text>", computed outside the
// program (coreutils md5sum). A change of the digest's input or of its hex form would make every
// guarded value of every existing save read as its default, so it must fail here.
struct KnownAnswer {
    const char* text;  // the digest's input, for the reader
    const char* digest;
    void (*write)(EncryptedPrefs&);
    // The fallback in each entry differs from the value written, so a refused read gives false: 0
    // against 250, 1 against negative zero, "x" against the empty string.
    bool (*readsBack)(const EncryptedPrefs&);
    const char* key;
};

// The last entry holds the two UTF-8 bytes of a non-ASCII letter, which pins the digest to the raw
// bytes of the string.
const KnownAnswer KnownAnswers[] = {
    {"int_K3yK3yK3yK3yK3yK3yK3_SaltSal3_250", "39878ad27a52856b44cf306be761527e",
     [](EncryptedPrefs& p) { p.SetInt(PrefsKey::Money, 250); },
     [](const EncryptedPrefs& p) { return p.GetInt(PrefsKey::Money, 0) == 250; }, "Money"},
    {"int_K3yK3yK3yK3yK3yK3yK3_SaltSal3_-7", "2cbe87dbbabddd3488b5dbcd5c49d9e3",
     [](EncryptedPrefs& p) { p.SetInt(PrefsKey::Meat, -7); },
     [](const EncryptedPrefs& p) { return p.GetInt(PrefsKey::Meat, 0) == -7; }, "Meat"},
    {"float_K3yK3yK3yK3yK3yK3yK3_SaltSal3_500", "bf3da9ad6fb0f4e78f743bfc26488767",
     [](EncryptedPrefs& p) { p.SetFloat(PrefsKey::MasterVolume, 0.5f); },
     [](const EncryptedPrefs& p) { return p.GetFloat(PrefsKey::MasterVolume, 0.f) == 0.5f; }, "MasterVolume"},
    {"float_K3yK3yK3yK3yK3yK3yK3_SaltSal3_0", "de944a71c1e70d9462c524428ce28d62",
     [](EncryptedPrefs& p) { p.SetFloat(PrefsKey::MusicVolume, -0.0f); },
     [](const EncryptedPrefs& p) { return p.GetFloat(PrefsKey::MusicVolume, 1.f) == 0.f; }, "MusicVolume"},
    {"string_K3yK3yK3yK3yK3yK3yK3_SaltSal3_Hunter Mk2", "01922617b04bc0830b8941fab4780761",
     [](EncryptedPrefs& p) { p.SetString(PrefsKey::CurrentRifle, "Hunter Mk2"); },
     [](const EncryptedPrefs& p) { return p.GetString(PrefsKey::CurrentRifle, "") == "Hunter Mk2"; },
     "CurrentRifle"},
    {"string_K3yK3yK3yK3yK3yK3yK3_SaltSal3_", "2140020f98807fea34b44cee3158ed7b",
     [](EncryptedPrefs& p) { p.SetString(PrefsKey::IsFirstLaunch, ""); },
     [](const EncryptedPrefs& p) { return p.GetString(PrefsKey::IsFirstLaunch, "x").empty(); },
     "IsFirstLaunch"},
    {"string_K3yK3yK3yK3yK3yK3yK3_SaltSal3_H\xC3\xBCtte", "b7109d793c4581d7b5e69d3a561cffb5",
     [](EncryptedPrefs& p) { p.SetString(PrefsKey::CurrentRifle, "H\xC3\xBCtte"); },
     [](const EncryptedPrefs& p) { return p.GetString(PrefsKey::CurrentRifle, "") == "H\xC3\xBCtte"; },
     "CurrentRifle"},
};

TEST_F(GuardFixture, TheDigestMatchesKnownAnswers) {
    for (const KnownAnswer& answer : KnownAnswers) {
        SCOPED_TRACE(answer.text);
        const std::string key = answer.key;
        // Writing: the records of a write that drew salt 3 hold the known digest.
        bool drewSalt3 = false;
        // The salt is drawn at random, so the write is repeated until index 3 comes up. With ten
        // equally likely salts, 300 misses in a row have a chance of about 2 in 10^14.
        for (int i = 0; i < 300 && !drewSalt3; ++i) {
            answer.write(prefs);
            drewSalt3 = store.GetInt(key + "_used_key") == 3;
        }
        ASSERT_TRUE(drewSalt3);
        EXPECT_EQ(store.GetString(key + "_encryption_check"), answer.digest);
        // Reading: records written by another build of the same settings validate.
        store.SetString(key + "_encryption_check", "0");
        // Shows first that a wrong digest is refused, so the success below can only come from the
        // known one. The salt index is still 3 from the loop above.
        EXPECT_FALSE(answer.readsBack(prefs));
        store.SetString(key + "_encryption_check", answer.digest);
        EXPECT_TRUE(answer.readsBack(prefs));
    }
}

// Without the private key and salts a digest guards nothing: writes are refused, logged once,
// and reads give the default even for records a keyless build may have left.
TEST(GuardWithoutSettings, WritesAreRefusedOnceLoggedAndReadsGiveTheDefault) {
    auto shortKey = std::make_shared<EncryptedPrefsSettings>();
    shortKey->privateKey = "short";
    // Ten salts of eight characters, as in the valid settings above, so the short private key is
    // what makes these settings invalid.
    shortKey->salts.assign(10, "SaltSalt");
    for (const std::shared_ptr<const EncryptedPrefsSettings>& settings :
         {std::shared_ptr<const EncryptedPrefsSettings>(),
          std::shared_ptr<const EncryptedPrefsSettings>(shortKey)}) {
        SCOPED_TRACE(settings ? "invalid settings" : "no settings");
        // Switched back on at the end of the pass. The checks in between are EXPECTs, which do not
        // leave the body on failure, so that line is still reached.
        engine::Log::SetConsoleEnabled(false);
        engine::LogCapture log;
        engine::PreferenceStore store;
        engine::Random random{1};
        ExtendedJsonClient json;
        // Built anew in each pass along with the log capture, so the single error counted below
        // stands for three refused writes on one object.
        EncryptedPrefs prefs{store, json, settings, random};
        prefs.SetInt(PrefsKey::Money, 250);
        prefs.SetFloat(PrefsKey::MasterVolume, 0.5f);
        prefs.SetString(PrefsKey::CurrentRifle, "Optic");
        EXPECT_TRUE(store.Entries().empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

        // Records as a keyless digest would have made them.
        store.SetInt("Money", 250);
        store.SetString("Money_encryption_check", engine::Md5Hex("int___250"));
        store.SetInt("Money_used_key", 0);
        // Value, digest and salt index are all present here, so the default comes from the
        // unusable settings and not from a missing record.
        EXPECT_EQ(prefs.GetInt(PrefsKey::Money, -1), -1);
        EXPECT_EQ(prefs.GetFloat(PrefsKey::MasterVolume, 2.f), 2.f);
        EXPECT_EQ(prefs.GetString(PrefsKey::CurrentRifle, "none"), "none");
        engine::Log::SetConsoleEnabled(true);
    }
}

}  // namespace
}  // namespace framework
