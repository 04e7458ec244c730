// Both JSON readers against the classic parser edge cases: they accept the same valid texts,
// refuse the same invalid ones with a DataError, and never crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/json/GeneralJson.h"
#include "engine/json/JsonUtility.h"

namespace engine::json {
namespace {

using Reader = std::function<Value(std::string_view)>;

// The lambdas bring both functions to the one Reader signature so the tests can loop over them,
// and the label tells in a failure message which reader was at work.
std::vector<std::pair<const char*, Reader>> Readers() {
    return {{"simple", [](std::string_view t) { return FromText(t); }},
            {"general", [](std::string_view t) { return GeneralFromText(t); }}};
}

// Nested(2, '[', ']') gives [[]]. With braces a depth above 1 is not JSON at all, since an object
// inside an object needs a key.
std::string Nested(size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonReaders, AcceptTheSameValidTexts) {
    // Only acceptance is checked, not the value read. Among the entries are an integer too large
    // for 64 bits, a surrogate pair that stands for one character, and a text that starts with the
    // UTF-8 byte order mark.
    const std::vector<std::string> valid = {
        "{}",
        "[]",
        "0",
        "-0",
        "1e3",
        "-1.5E-7",
        "true",
        "null",
        "\"\"",
        " \t\r\n{\"a\": [1, 2, {\"b\": null}]}\n ",
        R"("\u00e9\ud83d\ude00\n\"\\\/")",
        "\"\xc3\xa9\"",
        R"({"a": 1, "b": {"a": 2}})",
        "123456789012345678901234567890",
        Nested(500, '[', ']'),
        "\xef\xbb\xbf{\"a\": 1}",
    };
    for (const auto& [name, read] : Readers())
        for (const std::string& text : valid)
            EXPECT_NO_THROW(read(text)) << name << ": " << text.substr(0, 60);
}

TEST(JsonReaders, RefuseTheSameInvalidTextsWithADataError) {
    // Texts with a NUL byte are built with an explicit length, because a string made from the bare
    // literal would end at the first NUL: {"a":1} has 7 characters, so 8 takes in the NUL after
    // it. The depth limit lies between the 500 levels accepted above and the 100000 refused here,
    // which must end in a DataError and not in an exhausted stack.
    const std::vector<std::string> invalid = {
        "",
        " ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "[1 2]",
        "{'a': 1}",
        "{a: 1}",
        "01",
        "1.",
        ".5",
        "+1",
        "0x10",
        "NaN",
        "Infinity",
        "-",
        "1e",
        "tru",
        "nul",
        "\"abc",
        "\"\\x\"",
        "\"\\u12\"",
        "\"a\tb\"",
        "\"\xff\"",
        "\"\xc3\"",
        "{\"a\":1} x",
        "{\"a\":1}{}",
        "[] []",
        std::string("{\"a\":1}\0", 8),
        std::string("{\"a\":1}\0junk", 12),
        std::string("{\"a\":1}  \0 ", 11),
        std::string("[\"a\0b\"]", 7),
        std::string("\0", 1),
        R"({"a": 1, "a": 2})",
        R"({"x": {"k": 1, "k": 1}})",
        Nested(100000, '[', ']'),
        Nested(100000, '{', '}'),
        std::string(100000, '['),
        "[1] // comment",
    };
    for (const auto& [name, read] : Readers())
        for (const std::string& text : invalid)
            EXPECT_THROW(read(text), DataError) << name << ": " << text.substr(0, 60);
}

TEST(JsonReaders, ANulByteIsAnErrorWhereItStands) {
    const std::string text("{\"a\":1}\n\0junk", 13);
    try {
        FromText(text);
        ADD_FAILURE() << "accepted";
    } catch (const DataError& error) {
        EXPECT_EQ(std::string(error.what()), "JSON text: line 2, column 1: a NUL byte in the text");
    }
    try {
        GeneralFromText(text);
        ADD_FAILURE() << "accepted";
    } catch (const DataError& error) {
        EXPECT_EQ(std::string(error.what()), "JSON text: at byte 9: a NUL byte in the text");
    }
}

}  // namespace
}  // namespace engine::json
