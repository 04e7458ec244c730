/*
 * Checks the data layer from JSON text up to typed C++ fields. The Value tests cover parsing,
 * writing and errors with source positions; the Codecs tests pass JSON through the registered
 * fields of a Probe and compare what is written back; the Registry tests cover lookup by name and
 * by type. RegisterTestTypes has to run before a type is looked up, and it fills one process-wide
 * registry, so repeated calls must do no harm. Many error texts are compared whole, so a changed
 * word, path or column fails a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "tests/engine/core/DataTestSupport.h"
#include "tests/support/TempAssets.h"

namespace engine::test {
namespace {

// --- Value ------------------------------------------------------------------------------------

TEST(Value, ParseAndDumpRoundTrip) {
    const std::string text =
        R"({"name":"caf\u00e9 \"quoted\"\n","list":[1,-2,0.5,true,false,null],"nested":{"z":{},"a":[]}})";
    const Value value = Value::Parse(text);
    EXPECT_EQ(value.Find("name")->AsString(), "caf\xc3\xa9 \"quoted\"\n");
    // The halves combine as 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, which takes four bytes in
    // UTF-8.
    EXPECT_EQ(Value::Parse(R"("\ud83d\ude00")").AsString(), "\xf0\x9f\x98\x80") << "a surrogate pair";
    ASSERT_EQ(value.AsObject().size(), 3u);
    EXPECT_EQ(value.AsObject()[2].first, "nested") << "keys stay in file order";
    // Compact and indented text must both read back to an equal value, key order and escapes
    // included.
    EXPECT_EQ(Value::Parse(value.Dump()), value);
    EXPECT_EQ(Value::Parse(value.Dump(true)), value);
}

TEST(Value, IndentedTextKeepsPlainArraysOnOneLine) {
    const Value value = Value::Parse(R"({"p": [1, 2], "o": [{"a": []}]})");
    // The array of numbers stays on one line, the array holding an object is broken up, and an
    // empty array is written as [] even inside it.
    EXPECT_EQ(value.Dump(true), "{\n  \"p\": [1, 2],\n  \"o\": [\n    {\n      \"a\": []\n    }\n  ]\n}");
}

TEST(Value, IntegralNumbersAreWrittenAsIntegers) {
    Value value = Value::MakeArray();
    for (double d : {3.0, -2.0, 0.5, 12345678901.0, -0.0, 1e-7})
        value.PushBack(d);
    // 12345678901 does not fit 32 bits and still gets no exponent. Negative zero is written as 0,
    // so its sign survives parsing but not a dump.
    EXPECT_EQ(value.Dump(), "[3,-2,0.5,12345678901,0,1e-7]");
}

TEST(Value, NonFiniteNumbersFailToWrite) {
    Value value = Value::MakeObject();
    // The bad number is the second element under "a", which gives the zero-based path /a/1 in the
    // message.
    value.Set("a", Value(Value::Array{1, std::numeric_limits<double>::quiet_NaN()}));
    EXPECT_EQ(DataErrorOf([&] { value.Dump(); }), "/a/1: cannot write nan as JSON (not a finite number)");
    value.Set("a", std::numeric_limits<double>::infinity());
    EXPECT_NE(DataErrorOf([&] { value.Dump(true); }), "");
}

TEST(Value, SetReplacesInPlaceAndAccessorsCheckTypes) {
    Value value = Value::Parse(R"({"a":1,"b":2})");
    value.Set("a", "one");
    value.Set("c", 3);
    // The replaced key keeps its first place even though its type changed, and the new key goes to
    // the end.
    EXPECT_EQ(value.Dump(), R"({"a":"one","b":2,"c":3})");
    EXPECT_EQ(DataErrorOf([&] { value.Find("a")->AsNumber(); }), "expected number, got string");
    EXPECT_EQ(value.Find("missing"), nullptr);
    EXPECT_FALSE(Value(2.5).IsInteger());
    EXPECT_TRUE(Value(-4.0).IsInteger());
    // 1e19 is a whole number, but the largest signed 64-bit integer is about 9.22e18, so having no
    // fraction is not enough.
    EXPECT_FALSE(Value(1e19).IsInteger()) << "beyond 64-bit integers";
}

TEST(Value, NumbersReadCorrectlyRoundedWhateverTheirLength) {
    struct Case {
        std::string text;
        double expected;
    };
    // The value is -2e-801, far below the smallest double of about 4.9e-324, so it rounds to zero
    // and must keep its minus sign.
    const std::string tiny = "-0." + std::string(800, '0') + "2";  // once read past RapidJSON's tables
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and rounds to the even one ending
    // in 992. The 1 with 300 zeros and e-300 must come to exactly 1, so the exponent cannot be
    // judged before the digits are counted. Numbers too small, such as 1e-400, become zero and are
    // not an error, unlike numbers too big.
    const std::vector<Case> cases = {
        {"0.1", 0.1},
        {"-0", -0.0},
        {"9007199254740993", 9007199254740992.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"1" + std::string(300, '0') + "e-300", 1.0},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {tiny, -0.0},
        {"1e-400", 0.0},
        {"2.5E+3", 2500.0},
    };
    for (const Case& c : cases) {
        const double read = Value::Parse("[" + c.text + "]").AsArray()[0].AsNumber();
        EXPECT_EQ(read, c.expected) << c.text.substr(0, 40);
        // 0.0 and -0.0 compare equal, so the sign has to be checked apart from the value.
        EXPECT_EQ(std::signbit(read), std::signbit(c.expected)) << c.text.substr(0, 40);
    }
    // Some the reader refuses itself, some only the conversion finds too big.
    for (const std::string huge : {"1e400", "-1e999999999999999999999", "1.8e308", "-0.00018e312"})
        EXPECT_EQ(DataErrorOf([&] { Value::Parse("[\n " + huge + "]", "t.json"); }),
                  "t.json: line 2, column 2: Number too big to be stored in double")
            << huge;
}

TEST(Value, MalformedTextNamesSourceLineAndColumn) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Columns are 1-based and count characters, not bytes: the two-byte é before "x" adds one,
    // which gives 16 and not 17. The position is where reading stopped, so "tru" is reported at
    // column 11, just after its last letter, and a duplicate key just after its closing quote.
    // With 512 levels allowed, the 513th bracket is the first one refused.
    const std::vector<Case> cases = {
        {"", "t.json: line 1, column 1: The document is empty"},
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", "t.json: line 3, column 11: Invalid value"},
        {"{\"a\": 1,}", "t.json: line 1, column 9: Missing a name for object member"},
        {"[1] 2", "t.json: line 1, column 5: The document root must not be followed by other values"},
        {"{\"k\": \"\xc3\xa9\", \"x\" 1}",
         "t.json: line 1, column 16: Missing a colon after a name of object member"},
        {"{\"a\": 1,\n \"a\": 2}", "t.json: line 2, column 5: duplicate key \"a\""},
        {"\"bad \xff byte\"", "t.json: line 1, column 6: Invalid encoding in string"},
        {R"({"a": "lone \uDEAD"})", "t.json: line 1, column 20: The surrogate pair in string is invalid"},
        {R"({"\udc00": 1})", "t.json: line 1, column 10: The surrogate pair in string is invalid"},
        {std::string(600, '['), "t.json: line 1, column 513: nesting deeper than 512 levels"},
    };
    // The text is cut to 40 characters because one case is 600 brackets long.
    for (const Case& c : cases)
        EXPECT_EQ(DataErrorOf([&] { Value::Parse(c.text, "t.json"); }), c.expected) << c.text.substr(0, 40);
}

TEST(Value, ParseFileNamesAMissingFile) {
    // Nothing was parsed, so the message has a path but no line or column.
    EXPECT_EQ(DataErrorOf([] { Value::ParseFile("/nonexistent/x.json"); }),
              "/nonexistent/x.json: file not found");
}

// --- Field codecs -----------------------------------------------------------------------------

class Codecs : public ::testing::Test {
protected:
    // A carries a Probe, T a Target and Plain neither, so references can be tried against a
    // fitting and an unfitting object. The probe that is read and written sits on a fourth object.
    void SetUp() override {
        RegisterTestTypes();
        folder.Write("resources/Hard.json", R"({"type": "DataHardSettings", "level": 3})");
        folder.Write("resources/Other.json", R"({"type": "DataOther"})");
        folder.Write("prefabs/Crate.json", R"({"components": []})");
        world = std::make_unique<World>(WorldOptions{folder.Root()});
        a = world->CreateObject("A");
        a->AddComponent<Probe>();
        t = world->CreateObject("T");
        t->AddComponent<Target>();
        plain = world->CreateObject("Plain");
        probe = world->CreateObject("Subject")->AddComponent<Probe>();
    }

    ReadContext Context() {
        // This path is where the reader pretends to be, so errors from a Codecs read begin with
        // /components/0/ before the field name.
        ReadContext context{"probe.json", {"components", "0"}, world.get(), {}};
        // The lambda keeps a pointer to the fixture, so the context must not outlive the test. A
        // null result stands for an unknown id.
        context.resolveObject = [this](std::string_view id) -> GameObject* {
            if (id == "a") return a;
            if (id == "t") return t;
            if (id == "plain") return plain;
            return nullptr;
        };
        return context;
    }

    // Reads {field: json} into the probe and writes the field back.
    Value RoundTrip(const std::string& field, const std::string& json) {
        const TypeInfo& type = *TypeRegistry::Global().Find<Probe>();
        ReadContext context = Context();
        // Fields the JSON does not name keep their values. ReferencesReachTheirTargets relies on
        // this when it fills one probe in five calls.
        type.ReadFields(type.Self(probe), Value::Parse("{\"" + field + "\": " + json + "}"), context);
        WriteContext write;
        // Plain can be resolved on reading but gets no id here. That makes it an object outside
        // the written tree, and a reference to it is written as null.
        write.objectId = [this](const GameObject& object) -> std::string {
            if (&object == a) return "a";
            if (&object == t) return "t";
            return "";
        };
        // Find returns null for an absent key, so this counts on WriteFields putting out the field
        // even when its value is null.
        return *type.WriteFields(type.Self(probe), write).Find(field);
    }

    // Declared before the world, so the files outlast it when the members are destroyed in reverse
    // order.
    testing_support::TempAssets folder;
    std::unique_ptr<World> world;
    // These pointers do not own anything; the objects belong to the world and are valid only while
    // it lives.
    GameObject* a = nullptr;
    GameObject* t = nullptr;
    GameObject* plain = nullptr;
    Probe* probe = nullptr;
};

TEST_F(Codecs, EveryTypeRoundTrips) {
    struct Case {
        std::string field, input, written;
    };
    // The written form can differ from the input. Three numbers for _turn are Euler degrees and
    // four a quaternion, yet both come back as degrees: a y and w of 0.7071068 give 90 about y,
    // and [0, 0, 0, 2] is scaled to unit length first. In a colour, 0x80 is 128 / 255 = 0.501961,
    // and a missing alpha becomes 1. An enumeration may be read by number but is written by name.
    // In _range, the key left out keeps the value it had, here 1.
    const std::vector<Case> cases = {
        {"_flag", "true", "true"},
        {"_count", "-42", "-42"},
        {"_count", "2147483647", "2147483647"},
        {"_speed", "2.5", "2.5"},
        {"_speed", "3", "3"},
        {"_precise", "0.1", "0.1"},
        {"_label", "\"h\\u00e9llo\"", "\"h\\u00e9llo\""},
        {"_size", "[1, 2]", "[1, 2]"},
        {"_offset", "[1, -2, 3.5]", "[1, -2, 3.5]"},
        {"_plane", "[1, 2, 3, 4]", "[1, 2, 3, 4]"},
        {"_turn", "[0, 90, 0]", "[0, 90, 0]"},
        {"_turn", "[30, 45, 10]", "[30, 45, 10]"},
        {"_turn", "[0, 0, 0, 1]", "[0, 0, 0]"},
        {"_turn", "[0, 0.7071068, 0, 0.7071068]", "[0, 90, 0]"},
        {"_turn", "[0, 0, 0, 2]", "[0, 0, 0]"},
        {"_tint", "\"#FF8000\"", "[1, 0.501961, 0, 1]"},
        {"_tint", "\"#00000080\"", "[0, 0, 0, 0.501961]"},
        {"_tint", "[0.5, 0.25, 0]", "[0.5, 0.25, 0, 1]"},
        {"_tint", "[0.5, 0.25, 0, 0.75]", "[0.5, 0.25, 0, 0.75]"},
        {"_kind", "\"Blue\"", "\"Blue\""},
        {"_kind", "1", "\"Green\""},
        {"_steps", "[3, 1, 2]", "[3, 1, 2]"},
        {"_steps", "[]", "[]"},
        {"_range", "{\"min\": 2}", "{\"min\": 2, \"max\": 1}"},
        {"_settings", "\"Hard\"", "\"Hard\""},
        {"_settings", "null", "null"},
        {"_other", "\"@a\"", "\"@a\""},
        {"_other", "\"prefab:Crate\"", "\"prefab:Crate\""},
        {"_other", "\"@plain\"", "null"},  // outside the written tree
        {"_anchor", "\"@a\"", "\"@a\""},
        {"_peer", "\"@a\"", "\"@a\""},
        {"_target", "\"@t\"", "\"@t\""},
        {"_targetComponent", "\"@t\"", "\"@t\""},
        {"_group", "[\"@a\", null, \"@t\"]", "[\"@a\", null, \"@t\"]"},
    };
    for (const Case& c : cases) {
        const Value written = RoundTrip(c.field, c.input);
        // The expected texts hold rounded figures such as 0.501961, so exact equality is not asked
        // for.
        EXPECT_TRUE(NearlyEqual(written, Value::Parse(c.written)))
            << c.field << " " << c.input << " wrote " << written.Dump();
    }
}

TEST_F(Codecs, ReferencesReachTheirTargets) {
    RoundTrip("_peer", "\"@a\"");
    RoundTrip("_anchor", "\"@a\"");
    RoundTrip("_target", "\"@t\"");
    RoundTrip("_settings", "\"Hard\"");
    RoundTrip("_other", "\"prefab:Crate\"");
    EXPECT_EQ(probe->_peer.Get(), a->GetComponent<Probe>());
    EXPECT_EQ(probe->_anchor.Get(), &a->GetTransform());
    // The cast makes both sides pointers to the ITarget part of the object, which need not lie at
    // the address of the Target itself.
    EXPECT_EQ(probe->_target.Get(), static_cast<ITarget*>(t->GetComponent<Target>()));
    auto hard = std::dynamic_pointer_cast<HardSettings>(probe->_settings);
    ASSERT_TRUE(hard) << "a derived asset type satisfies a base-typed field";
    EXPECT_EQ(hard->level, 3);
    // Loading the same name again must give the pointer the field already holds, not a second copy
    // read from the file.
    EXPECT_EQ(probe->_settings, world->GetResources().Load<Settings>("Hard")) << "one shared instance";
    ASSERT_TRUE(probe->_other);
    // A "prefab:" reference points at the template itself; no instance is made for it.
    EXPECT_TRUE(probe->_other->IsTemplate());
}

TEST_F(Codecs, BadValuesNameFileAndPath) {
    struct Case {
        std::string field, input, expected;
    };
    const std::string missing = folder.Path("resources/Missing.json");
    const std::string other = folder.Path("resources/Other.json");
    // Numbers are checked against the field's own type: 3000000000 exceeds the int maximum of
    // 2147483647, and 1e39 exceeds the float maximum of about 3.4e38. A bad element adds its
    // zero-based index to the path, as in _offset/1. A bad asset puts its own file and path inside
    // the message of the field that named it.
    const std::vector<Case> cases = {
        {"_flag", "\"yes\"", "_flag: expected boolean"},
        {"_count", "1.5", "_count: expected integer"},
        {"_count", "3000000000", "_count: number out of range for int"},
        {"_count", "\"3\"", "_count: expected number"},
        {"_speed", "1e39", "_speed: number out of range for float"},
        {"_label", "7", "_label: expected string"},
        {"_offset", "[1, 2]", "_offset: expected array of 3 numbers"},
        {"_offset", "[1, \"x\", 3]", "_offset/1: expected number"},
        {"_turn", "[1, 2]", "_turn: expected [x, y, z] Euler degrees or [x, y, z, w] quaternion"},
        {"_turn", "[0, 0, 0, 0]", "_turn: quaternion of zero length"},
        {"_tint", "\"#ff00zz\"", "_tint: expected colour \"#rrggbb\" or \"#rrggbbaa\""},
        {"_tint", "5", "_tint: expected colour \"#rrggbb[aa]\" or [r, g, b] / [r, g, b, a]"},
        {"_kind", "\"Purple\"", "_kind: unknown enumeration member \"Purple\""},
        {"_steps", "[1, 2.5]", "_steps/1: expected integer"},
        {"_range", "{\"min\": 1, \"mid\": 2}", "_range/mid: unknown field"},
        {"_settings", "5", "_settings: expected resource name or null"},
        {"_settings", "\"Missing\"", "_settings: asset \"Missing\": " + missing + ": file not found"},
        {"_settings", "\"Other\"",
         "_settings: asset \"Other\": " + other + ": /type: DataOther is not a DataSettings"},
        {"_other", "\"@nobody\"", "_other: no object with id \"nobody\""},
        {"_other", "\"hello\"", "_other: expected \"@id\", \"prefab:Name\" or null"},
        {"_peer", "\"@plain\"", "_peer: referenced object has no component of the expected type"},
        {"_nope", "1", "_nope: unknown field"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataErrorOf([&] { RoundTrip(c.field, c.input); }),
                  "probe.json: /components/0/" + c.expected)
            << c.field << " " << c.input;
}

TEST_F(Codecs, ReferencesNeedSomethingToResolveAgainst) {
    const TypeInfo& type = *TypeRegistry::Global().Find<Probe>();
    // Only the file name is given; path, world and resolver keep their defaults. Reading a
    // reference must then end in an error that names it, and the path starts directly at the
    // field.
    ReadContext bare{"bare.json"};
    EXPECT_EQ(
        DataErrorOf([&] { type.ReadFields(type.Self(probe), Value::Parse(R"({"_other": "@a"})"), bare); }),
        "bare.json: /_other: object reference \"@a\" cannot be resolved here");
    EXPECT_EQ(DataErrorOf(
                  [&] { type.ReadFields(type.Self(probe), Value::Parse(R"({"_settings": "Hard"})"), bare); }),
              "bare.json: /_settings: asset \"Hard\" cannot be resolved here");
}

// --- Registry ---------------------------------------------------------------------------------

TEST(Registry, FindsTypesByNameAndByType) {
    RegisterTestTypes();
    const TypeRegistry& registry = TypeRegistry::Global();
    const TypeInfo* probe = registry.Find("DataProbe");
    ASSERT_NE(probe, nullptr);
    // Both lookups must lead to the same TypeInfo object, as other checks compare these by
    // address.
    EXPECT_EQ(probe, registry.Find<Probe>());
    EXPECT_EQ(probe->Kind(), TypeKind::Component);
    EXPECT_EQ(registry.Find<HardSettings>()->Kind(), TypeKind::Asset);
    EXPECT_EQ(registry.Find("NoSuchType"), nullptr);
    EXPECT_EQ(registry.Find<Unlisted>(), nullptr);
    const auto all = registry.All();
    EXPECT_NE(std::find(all.begin(), all.end(), probe), all.end());
    // A base's fields come first in a derived type.
    const auto& fields = registry.Find<HardSettings>()->Fields();
    // Serialised order follows this list, so the inherited "level" has to stand before the derived
    // type's own "extra".
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields.front().name, "level");
    EXPECT_EQ(fields.back().name, "extra");
}

TEST(Registry, RegistrationIsIdempotentAndNamesAreUnique) {
    RegisterTestTypes();
    TypeRegistry& registry = TypeRegistry::Global();
    // Registering the same type under the same name returns the existing entry, so fixtures may
    // register in each SetUp.
    EXPECT_EQ(&registry.RegisterComponent<Probe>("DataProbe"), registry.Find<Probe>());
    EXPECT_THROW(registry.RegisterComponent<Unlisted>("DataProbe"), std::logic_error);
    // The refused registration must leave no trace. The registry is shared by the whole process,
    // and the test above expects Unlisted to be absent in whichever order the two run.
    EXPECT_EQ(registry.Find<Unlisted>(), nullptr);
}

}  // namespace
}  // namespace engine::test
