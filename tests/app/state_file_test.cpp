/*
 * Checks how stored preferences become JSON and how that JSON reaches the disk. The StateFile
 * tests fill an in-memory store, turn it into a value with StateOf and compare it with the
 * expected entries, including numbers and bytes that JSON cannot carry. Several of them parse the
 * dumped text again, which proves that it is valid. The JsonFile test checks that a write either
 * replaces the whole file or leaves the old one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "app/JsonFile.h"
#include "app/StateFile.h"
#include "engine/core/Value.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/ScratchFolder.h"

namespace app {
namespace {

TEST(StateFile, EveryKeyWithItsTypeAndValue) {
    engine::PreferenceStore store;  // never opened: in memory
    EXPECT_EQ(StateOf(store), engine::Value::MakeObject());

    store.SetInt("Money", 1500);
    // 0.1f widened to a double is not 0.1, so the expected text holds only if the float is written
    // in its short form.
    store.SetFloat("Volume", 0.1f);
    store.SetString("Rifle", "Hunter \"Mk2\"");
    store.SetString("Level", "replaced by an int");
    // The second write changes the key's type as well as its value; one entry of type int must
    // remain.
    store.SetInt("Level", -3);
    EXPECT_EQ(StateOf(store).Dump(), engine::Value::Parse(R"({
        "Level": {"type": "int", "value": -3},
        "Money": {"type": "int", "value": 1500},
        "Rifle": {"type": "string", "value": "Hunter \"Mk2\""},
        "Volume": {"type": "float", "value": 0.1}
    })")
                                         .Dump());
}

// Each stored value that JSON cannot hold as it is, and the entry the state file gives it.
struct UnwritableCase {
    const char* name;
    std::string key;
    engine::PreferenceValue value;
    const char* entry;  // JSON: {"<member name>": {...}}
};

// Each ill-formed byte becomes one U+FFFD, so the overlong pair gives two and the surrogate three.
// The original bytes follow in hex as keyBytes or valueBytes, and a changed key also carries them
// in brackets in its name. Well-formed text gets neither.
const UnwritableCase UnwritableCases[] = {
    {"NaN", "v", std::numeric_limits<float>::quiet_NaN(), R"({"v": {"type": "float", "value": "NaN"}})"},
    {"Infinity", "v", std::numeric_limits<float>::infinity(),
     R"({"v": {"type": "float", "value": "Infinity"}})"},
    {"MinusInfinity", "v", -std::numeric_limits<float>::infinity(),
     R"({"v": {"type": "float", "value": "-Infinity"}})"},
    {"LoneContinuationByteInAKey", "a\x80z", 1,
     R"({"a\ufffdz [61807a]": {"type": "int", "value": 1, "keyBytes": "61807a"}})"},
    {"OverlongSlashInAKey", "\xC0\xAF", 2,
     R"({"\ufffd\ufffd [c0af]": {"type": "int", "value": 2, "keyBytes": "c0af"}})"},
    {"SurrogateInAValue", "s", std::string("\xED\xA0\x80"),
     R"({"s": {"type": "string", "value": "\ufffd\ufffd\ufffd", "valueBytes": "eda080"}})"},
    {"CutSequenceInAValue", "s", std::string("caf\xC3"),
     R"({"s": {"type": "string", "value": "caf\ufffd", "valueBytes": "636166c3"}})"},
    {"PastTheLastCodePoint", "s", std::string("\xF4\x90\x80\x80"),
     R"({"s": {"type": "string", "value": "\ufffd\ufffd\ufffd\ufffd", "valueBytes": "f4908080"}})"},
    {"ValidMultiByteTextIsKept", "\xE2\x82\xAC", std::string("H\xC3\xBCtte \xF0\x9F\xA6\x8C"),
     "{\"\xE2\x82\xAC\": {\"type\": \"string\", \"value\": \"H\xC3\xBCtte \xF0\x9F\xA6\x8C\"}}"},
};

class UnwritableValueTest : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableValueTest, IsWrittenInItsDocumentedForm) {
    const UnwritableCase& c = GetParam();
    engine::PreferenceStore store;
    // The setter is picked by the type the variant holds, so that a case's value is stored under
    // the same type as its expected entry names.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) store.SetInt(c.key, v);
            if constexpr (std::is_same_v<T, float>) store.SetFloat(c.key, v);
            if constexpr (std::is_same_v<T, std::string>) store.SetString(c.key, v);
        },
        c.value);
    const std::string text = StateOf(store).Dump();
    // The text is valid JSON: the parser checks the encoding as well.
    EXPECT_EQ(engine::Value::Parse(text), engine::Value::Parse(c.entry)) << text;
}

INSTANTIATE_TEST_SUITE_P(Values, UnwritableValueTest, ::testing::ValuesIn(UnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StateFile, KeysThatDifferOnlyInBadBytesStayApart) {
    engine::PreferenceStore store;
    // The first two keys both read as k followed by U+FFFD once replaced, and the hex suffix alone
    // tells them apart. The third is valid text and keeps its plain name, so it must not collide
    // with them.
    store.SetInt("k\x80", 1);
    store.SetInt("k\x81", 2);
    store.SetInt("k\xEF\xBF\xBD", 3);  // a real U+FFFD
    const engine::Value state = engine::Value::Parse(StateOf(store).Dump());
    EXPECT_EQ(state.Size(), 3u);
    ASSERT_NE(state.Find("k\xEF\xBF\xBD [6b80]"), nullptr);
    EXPECT_EQ(state.Find("k\xEF\xBF\xBD [6b81]")->Find("value")->AsNumber(), 2);
    EXPECT_EQ(state.Find("k\xEF\xBF\xBD")->Find("value")->AsNumber(), 3);
}

// The members are appended in the store's order without a search; each key must still appear
// once, with its own value, in key order.
TEST(StateFile, AHundredThousandKeysEachOnceInOrder) {
    engine::PreferenceStore store;
    // Inserted in descending order, so the ascending result cannot come from the order of
    // insertion.
    for (int i = 99999; i >= 0; --i)
        store.SetInt("Key" + std::to_string(i), i);
    store.SetInt("Key5", -5);  // a key written twice
    const engine::Value state = engine::Value::Parse(StateOf(store).Dump());
    const engine::Value::Object& members = state.AsObject();
    ASSERT_EQ(members.size(), 100000u);
    // Strictly less between neighbours proves both the order and that no key repeats. The order is
    // that of text, so Key10 comes before Key2.
    for (size_t i = 1; i < members.size(); ++i)
        ASSERT_LT(members[i - 1].first, members[i].first);
    EXPECT_EQ(state.Find("Key5")->Find("value")->AsNumber(), -5);
    EXPECT_EQ(state.Find("Key99999")->Find("value")->AsNumber(), 99999);
}

std::string ReadAll(const std::filesystem::path& file) {
    // Binary mode keeps line ends as they are on disk, so the comparison is byte for byte.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(JsonFile, ReplacesTheFileWholeOrLeavesItAsItWas) {
    testing_support::ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / "out.json";
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // the next write starts.
    std::ofstream(file) << "old";

    // A value that cannot be written leaves the old file and no temporary file.
    EXPECT_THROW(WriteJsonFile(file, engine::Value(std::nan(""))), std::exception);
    EXPECT_EQ(ReadAll(file), "old");
    WriteJsonFile(file, engine::Value::Parse(R"({"a": 1})"));
    EXPECT_EQ(engine::Value::Parse(ReadAll(file)), engine::Value::Parse(R"({"a": 1})"));
    // One entry means that neither the failed write nor the good one left a temporary file beside
    // out.json.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // Through a symbolic link the file it names is replaced, and the link stays.
    const std::filesystem::path link = folder.Path() / "link.json";
    std::filesystem::create_symlink(file, link);
    WriteJsonFile(link, engine::Value(2));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(file), "2\n");

    // A missing parent folder is an error and is not created.
    EXPECT_THROW(WriteJsonFile(folder.Path() / "missing" / "out.json", engine::Value(1)), std::runtime_error);
}

}  // namespace
}  // namespace app
