// The two JSON back ends behind one set of cases: the simple utility (RapidJSON) and the general
// serializer (nlohmann). Each reads every kind of value, names the place of a syntax error in its
// own way, names the field of a data error in the same way, and writes back what it read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Enum.h"
#include "engine/core/Value.h"
#include "engine/json/GeneralJson.h"
#include "engine/json/JsonUtility.h"

namespace engine::json {
namespace {

// Travels through JSON as its name: Boar is written as "Boar", and a name outside the list, such
// as "Cat", is a data error.
enum class Quarry { Deer, Boar };

// Nested in Record so that the tests can check an error path of two parts, /tally/count.
struct Tally {
    int count = 0;
    static void Reflect(auto& type) { type.Field("count", &Tally::count); }
};

// Covers the kinds of field the typed read and write must handle: numbers, text, a flag, a list, a
// nested object, a vector and an enumeration. The initial values matter, because a key missing
// from the text leaves its field as constructed.
struct Record {
    float speed = 1.f;
    std::string name = "unnamed";
    bool enabled = false;
    std::vector<int> levels;
    Tally tally;
    glm::vec3 position{0.f};
    Quarry quarry = Quarry::Deer;

    // Both back ends work from this one list. The names are the JSON keys and also the parts of an
    // error path, and their order is the key order that Simple::kRecordText expects.
    static void Reflect(auto& type) {
        type.Field("speed", &Record::speed)
            .Field("name", &Record::name)
            .Field("enabled", &Record::enabled)
            .Field("levels", &Record::levels)
            .Field("tally", &Record::tally)
            .Field("position", &Record::position)
            .Field("quarry", &Record::quarry);
    }
};

}  // namespace
}  // namespace engine::json

// The macro is used at global scope, so the namespaces are closed above it and opened again below,
// and Quarry is named in full.
ENGINE_ENUM_NAMES(engine::json::Quarry, "Deer", "Boar");

namespace engine::json {
namespace {

// Puts the simple utility behind the names that the tests call through TypeParam. General must
// offer the same names with the same signatures, since each test body is compiled once for each of
// the two.
struct Simple {
    static Value Read(std::string_view text) { return FromText(text); }
    static std::string Write(const Value& value) { return ToText(value); }
    static std::string Write(const Record& record) { return ToJson(record); }
    static Record ReadRecord(std::string_view text) { return FromJson<Record>(text); }
    /// Where the reader says a syntax error stands.
    static std::string Place(int line, int column, int /*byte*/) {
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
    }
    /// Keys are written in the order of the record's fields.
    static constexpr const char* kRecordText =
        R"({"speed":2.5,"name":"é","enabled":true,"levels":[1,2],"tally":{"count":3},)"
        R"("position":[1,-2,0.5],"quarry":"Boar"})";
};

// The same set of names over the general serializer; it differs from Simple in how a place is
// written and in the key order of the expected text.
struct General {
    static Value Read(std::string_view text) { return GeneralFromText(text); }
    static std::string Write(const Value& value) { return GeneralToText(value); }
    static std::string Write(const Record& record) { return GeneralSerialize(record); }
    static Record ReadRecord(std::string_view text) { return GeneralDeserialize<Record>(text); }
    // Takes the same three numbers as Simple::Place, so one table of cases serves both, but uses
    // only the byte, which also counts from 1.
    static std::string Place(int /*line*/, int /*column*/, int byte) {
        return "at byte " + std::to_string(byte) + ": ";
    }
    /// Keys are written sorted, as the back end's default object does.
    static constexpr const char* kRecordText =
        R"({"enabled":true,"levels":[1,2],"name":"é","position":[1,-2,0.5],"quarry":"Boar",)"
        R"("speed":2.5,"tally":{"count":3}})";
};

// The two helpers turn a DataError into its message, so that a test can hold the expected errors
// in a table and compare strings.
template <class BackEnd>
class JsonBackEnd : public ::testing::Test {
protected:
    /// The message of the DataError that reading `text` raises; empty when it reads.
    static std::string ReadError(std::string_view text) {
        // Only DataError is caught. Another exception type leaves the helper and fails the test,
        // which keeps the back ends from leaking exceptions of their own libraries.
        try {
            BackEnd::Read(text);
        } catch (const DataError& error) {
            return error.what();
        }
        // No expected message is empty, so a text that is wrongly accepted fails the comparison in
        // the caller.
        return "";
    }
    // Goes through the typed read, because an unknown field or a wrong type only shows once the
    // text is matched against Record's fields.
    static std::string RecordError(std::string_view text) {
        try {
            BackEnd::ReadRecord(text);
        } catch (const DataError& error) {
            return error.what();
        }
        return "";
    }
};

using BackEnds = ::testing::Types<Simple, General>;
// Instantiates the typed tests below for each adapter in BackEnds. A further back end joins by
// adding its adapter to that list.
TYPED_TEST_SUITE(JsonBackEnd, BackEnds);

TYPED_TEST(JsonBackEnd, ReadsEveryKindOfValue) {
    const Value value = TypeParam::Read(
        R"({"flag": true, "none": null, "whole": -12, "part": 2.5, "big": 1e300, "text": "\u00e9\n",)"
        R"( "list": [1, "x", [false]], "nested": {"k": {}}})");
    ASSERT_TRUE(value.IsObject());
    EXPECT_TRUE(value.Find("flag")->AsBool());
    EXPECT_TRUE(value.Find("none")->IsNull());
    // A whole number stays marked as an integer and can still be read as a double; 2.5 reads as a
    // number but is not an integer.
    EXPECT_TRUE(value.Find("whole")->IsInteger());
    EXPECT_EQ(value.Find("whole")->AsNumber(), -12.0);
    EXPECT_FALSE(value.Find("part")->IsInteger());
    EXPECT_EQ(value.Find("part")->AsNumber(), 2.5);
    EXPECT_EQ(value.Find("big")->AsNumber(), 1e300);
    // The escape in the text becomes the two UTF-8 bytes c3 a9, and the escaped n a real line
    // feed.
    EXPECT_EQ(value.Find("text")->AsString(), "\xc3\xa9\n");
    const Value::Array& list = value.Find("list")->AsArray();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].AsString(), "x");
    EXPECT_FALSE(list[2].AsArray()[0].AsBool());
    EXPECT_TRUE(value.Find("nested")->Find("k")->IsObject());
    EXPECT_EQ(value.Find("nested")->Find("k")->Size(), 0u);
    // An absent key gives a null pointer, unlike "none" above, which is present and holds a JSON
    // null.
    EXPECT_EQ(value.Find("absent"), nullptr);
    EXPECT_THROW(value.Find("text")->AsNumber(), DataError) << "a type mismatch is a data error";
}

TYPED_TEST(JsonBackEnd, ASyntaxErrorNamesTheTextAndWhereItStands) {
    struct Case {
        const char* text;
        int line;
        int column;
        int byte;
    };
    // In [1 2] the stray 2 is the fourth character, hence column 4 and byte 4. An unclosed string
    // is reported one past its end, so four characters give 5. In the last case the line and
    // column mark the opening quote of "b", which is byte 14, while the byte expected is 16, its
    // closing quote.
    const std::vector<Case> cases = {
        {R"({"a": 1,})", 1, 9, 9},
        {"[1 2]", 1, 4, 4},
        {"\"abc", 1, 5, 5},
        {"", 1, 1, 1},
        {"{\n  \"a\": 1\n  \"b\": 2\n}", 3, 3, 16},  // nlohmann points past the token
    };
    for (const Case& c : cases) {
        // The fixture's base depends on the type parameter, so the inherited helper is only found
        // through this->.
        const std::string message = this->ReadError(c.text);
        const std::string expected = "JSON text: " + TypeParam::Place(c.line, c.column, c.byte);
        // Only the prefix is compared, which leaves each parser free to word its reason; the next
        // check asks that some reason follows.
        EXPECT_EQ(message.substr(0, expected.size()), expected) << c.text << " gave: " << message;
        EXPECT_GT(message.size(), expected.size()) << c.text << ": the reason follows the place";
    }
    // A repeated key must be refused rather than settled by keeping one of the two values. The
    // place is not checked here.
    EXPECT_NE(this->ReadError(R"({"a": 1, "a": 2})").find(R"(duplicate key "a")"), std::string::npos);
}

TYPED_TEST(JsonBackEnd, ADataErrorNamesTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The path joins member names and array indexes with slashes, and indexes count from 0, so the
    // "x" in [1, "x"] is /levels/1. The whole message is compared, so the two back ends must word
    // these errors alike.
    const std::vector<Case> cases = {
        {R"({"speed": "fast"})", "JSON text: /speed: expected number"},
        {R"({"nope": 1})", "JSON text: /nope: unknown field"},
        {R"({"quarry": "Cat"})", R"(JSON text: /quarry: unknown enumeration member "Cat")"},
        {R"({"tally": {"count": 1.5}})", "JSON text: /tally/count: expected integer"},
        {R"({"levels": [1, "x"]})", "JSON text: /levels/1: expected number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(this->RecordError(c.text), c.message) << c.text;
}

TYPED_TEST(JsonBackEnd, WritesBackWhatItRead) {
    // Each field is given a value other than its default, so one that is lost in writing or
    // reading shows up. The floats 2.5 and 0.5 are exact in binary, which allows plain equality
    // below.
    Record record;
    record.speed = 2.5f;
    record.name = "\xc3\xa9";
    record.enabled = true;
    record.levels = {1, 2};
    record.tally.count = 3;
    record.position = {1.f, -2.f, 0.5f};
    record.quarry = Quarry::Boar;
    const std::string text = TypeParam::Write(record);
    // Fixes the exact text: key order, no spaces, and whole floats without a fraction, as in 1 and
    // -2 for the position.
    EXPECT_EQ(text, TypeParam::kRecordText);

    const Record read = TypeParam::ReadRecord(text);
    EXPECT_EQ(read.speed, record.speed);
    EXPECT_EQ(read.name, record.name);
    EXPECT_EQ(read.enabled, record.enabled);
    EXPECT_EQ(read.levels, record.levels);
    EXPECT_EQ(read.tally.count, record.tally.count);
    EXPECT_EQ(read.position, record.position);
    EXPECT_EQ(read.quarry, record.quarry);

    const Record sparse = TypeParam::ReadRecord(R"({"speed": 4})");
    EXPECT_EQ(sparse.speed, 4.f);
    EXPECT_EQ(sparse.name, "unnamed") << "a missing field keeps its construction default";

    // Compares values instead of text. 0.1 has no exact binary form, so it needs enough digits to
    // read back as the same double; the string checks that quotes and backslashes are escaped
    // again.
    const Value value = TypeParam::Read(R"([0.1, -0, 123456789, "a\"b\\c", {"z": null, "y": [true]}])");
    EXPECT_EQ(TypeParam::Read(TypeParam::Write(value)), value);
}

TYPED_TEST(JsonBackEnd, RefusesToWriteANumberThatIsNotFinite) {
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Value list = Value::MakeArray();
        // The bad number sits inside an array, so the check has to reach nested values and not
        // just the outermost one.
        list.PushBack(Value(bad));
        try {
            TypeParam::Write(list);
            // Reached only when the write returns normally; without it a missing exception would
            // let the test pass.
            ADD_FAILURE() << "wrote " << bad;
        } catch (const DataError& error) {
            EXPECT_NE(std::string(error.what()).find("finite"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace engine::json
