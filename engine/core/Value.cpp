#include "engine/core/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_set>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine {
namespace {

// Deeper documents are refused: destroying a Value recurses once per level.
constexpr size_t kMaxDepth = 512;
// Objects larger than this check for duplicate keys with a hash set instead of a scan.
constexpr size_t kLinearKeyCheck = 16;
// 2^63: doubles below it in magnitude convert to int64 exactly when integral.
constexpr double kInt64Limit = 9223372036854775808.0;

[[noreturn]] void WrongType(Value::Type expected, Value::Type actual) {
    throw DataError("expected " + std::string(TypeName(expected)) + ", got " + std::string(TypeName(actual)));
}

// Line and column (both from 1, columns in characters) of a byte offset into UTF-8 text.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

std::string WithoutFinalPeriod(std::string text) {
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Whether a JSON number that does not fit a double lies beyond its largest value rather than
// below its smallest: the decimal exponent of its first significant digit is positive.
bool BeyondLargestDouble(std::string_view number) {
    size_t i = number.starts_with('-') ? 1 : 0;
    int64_t lead = 0;  // that digit's power of ten, before the exponent part
    bool significant = false;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
        if (significant || number[i] != '0') {
            significant = true;
            ++lead;
        }
    if (i < number.size() && number[i] == '.')
        for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            if (significant) continue;
            --lead;
            significant = number[i] != '0';
        }
    int64_t exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        const bool negative = ++i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        // Saturates: any exponent this large decides the question alone.
        for (; i < number.size(); ++i)
            exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), 1'000'000'000);
        if (negative) exponent = -exponent;
    }
    return lead + exponent > 0;
}

// Whether UTF-8 text holds a UTF-16 surrogate (U+D800 to U+DFFF, bytes ED A0..BF): the reader
// lets a lone low surrogate escape such as "\uDEAD" through, and text holding one is not UTF-8.
bool HoldsSurrogate(std::string_view text) {
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) == 0xED && static_cast<unsigned char>(text[i + 1]) >= 0xA0)
            return true;
    return false;
}

// Builds a Value tree from the reader's events. Handlers return false to stop the parse; the
// reason is kept in `error` and reported at the stream position where it stopped.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    explicit Builder(const rapidjson::MemoryStream& stream) : _stream(stream) {}

    // The events handled below are the only ones the reader sends with numbers as text.
    bool Default() { return false; }

    bool Null() { return Add(Value()); }
    bool Bool(bool b) { return Add(Value(b)); }
    // Numbers come as their text (the reader has checked its grammar) and are converted here,
    // correctly rounded: RapidJSON's own conversion reads past its tables for some long inputs.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        double number = 0.0;
        const auto [end, status] = std::from_chars(text, text + length, number);
        if (status == std::errc::result_out_of_range) {
            // The reader's own words for it, at the number's start as the reader reports it.
            if (BeyondLargestDouble({text, length}))
                return Refuse("Number too big to be stored in double", _stream.Tell() - length);
            number = text[0] == '-' ? -0.0 : 0.0;
        } else if (status != std::errc() || end != text + length) {
            return Refuse("invalid number", _stream.Tell() - length);
        }
        return Add(Value(number));
    }
    bool String(const char* s, rapidjson::SizeType length, bool) {
        if (HoldsSurrogate({s, length})) return Refuse(kSurrogate, _stream.Tell());
        return Add(Value(std::string(s, length)));
    }
    bool StartObject() { return Open(Value::MakeObject()); }
    bool Key(const char* s, rapidjson::SizeType length, bool) {
        if (HoldsSurrogate({s, length})) return Refuse(kSurrogate, _stream.Tell());
        Frame& frame = _stack.back();
        frame.key.assign(s, length);
        if (IsDuplicate(frame)) return Refuse("duplicate key \"" + frame.key + "\"", _stream.Tell());
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(Value::MakeArray()); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    Value root;
    std::string error;
    size_t errorOffset = 0;

private:
    // The reader's own words for a bad surrogate.
    static constexpr const char* kSurrogate = "The surrogate pair in string is invalid";

    bool Refuse(std::string reason, size_t offset) {
        error = std::move(reason);
        errorOffset = offset;
        return false;
    }

    struct Frame {
        Value value;
        std::string key;
        std::unique_ptr<std::unordered_set<std::string>> keys;
    };

    bool IsDuplicate(Frame& frame) {
        const Value::Object& members = frame.value.AsObject();
        if (members.size() < kLinearKeyCheck) {
            for (const auto& [name, value] : members)
                if (name == frame.key) return true;
            return false;
        }
        if (!frame.keys) {
            frame.keys = std::make_unique<std::unordered_set<std::string>>();
            for (const auto& [name, value] : members)
                frame.keys->insert(name);
        }
        return !frame.keys->insert(frame.key).second;
    }

    bool Add(Value value) {
        if (_stack.empty()) {
            root = std::move(value);
            return true;
        }
        Frame& frame = _stack.back();
        if (frame.value.IsArray())
            frame.value.PushBack(std::move(value));
        else
            frame.value.AsObject().emplace_back(std::move(frame.key), std::move(value));
        return true;
    }

    bool Open(Value container) {
        if (_stack.size() >= kMaxDepth)
            return Refuse("nesting deeper than " + std::to_string(kMaxDepth) + " levels", _stream.Tell());
        _stack.push_back({std::move(container), {}, nullptr});
        return true;
    }

    bool Close() {
        Value done = std::move(_stack.back().value);
        _stack.pop_back();
        return Add(std::move(done));
    }

    const rapidjson::MemoryStream& _stream;
    std::vector<Frame> _stack;
};

// "~" and "/" inside a key, escaped as JSON Pointer tokens.
std::string EscapePointerToken(std::string_view key) {
    std::string token;
    for (char ch : key) {
        if (ch == '~')
            token += "~0";
        else if (ch == '/')
            token += "~1";
        else
            token += ch;
    }
    return token;
}

// The JSON Pointer of the value being written, kept as a chain on the stack so that it costs
// nothing until an error needs it.
struct WritePath {
    const WritePath* parent = nullptr;
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;

    std::string Text() const {
        if (!parent) return "/";
        std::string text = parent->parent ? parent->Text() : "";
        text += '/';
        text += isIndex ? std::to_string(index) : EscapePointerToken(key);
        return text;
    }
};

template <class Writer>
void WriteValue(Writer& writer, const Value& value, const WritePath& path) {
    switch (value.GetType()) {
        case Value::Type::Null:
            writer.Null();
            break;
        case Value::Type::Bool:
            writer.Bool(value.AsBool());
            break;
        case Value::Type::Number: {
            const double d = value.AsNumber();
            if (!std::isfinite(d))
                throw DataError(path.Text() + ": cannot write " + std::to_string(d) +
                                " as JSON (not a finite number)");
            if (value.IsInteger())
                writer.Int64(static_cast<int64_t>(d));
            else
                writer.Double(d);
            break;
        }
        case Value::Type::String: {
            const std::string& s = value.AsString();
            writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
            break;
        }
        case Value::Type::Array: {
            writer.StartArray();
            const Value::Array& items = value.AsArray();
            // Indented text keeps arrays of plain values (positions, colours) on one line.
            constexpr bool indented = requires {
                writer.SetFormatOptions(rapidjson::kFormatDefault);
            };
            const bool oneLine = std::none_of(items.begin(), items.end(), [](const Value& item) {
                return item.IsArray() || item.IsObject();
            });
            if constexpr (indented)
                if (oneLine) writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
            for (size_t i = 0; i < items.size(); ++i)
                WriteValue(writer, items[i], {&path, {}, i, true});
            writer.EndArray();
            if constexpr (indented) writer.SetFormatOptions(rapidjson::kFormatDefault);
            break;
        }
        case Value::Type::Object:
            writer.StartObject();
            for (const auto& [key, member] : value.AsObject()) {
                writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
                WriteValue(writer, member, {&path, key, 0, false});
            }
            writer.EndObject();
            break;
    }
}

}  // namespace

std::string_view TypeName(Value::Type type) {
    switch (type) {
        case Value::Type::Null:
            return "null";
        case Value::Type::Bool:
            return "boolean";
        case Value::Type::Number:
            return "number";
        case Value::Type::String:
            return "string";
        case Value::Type::Array:
            return "array";
        case Value::Type::Object:
            return "object";
    }
    return "unknown";
}

bool Value::IsInteger() const {
    if (!IsNumber()) return false;
    const double d = std::get<double>(_data);
    return std::isfinite(d) && std::trunc(d) == d && d >= -kInt64Limit && d < kInt64Limit;
}

bool Value::AsBool() const {
    if (!IsBool()) WrongType(Type::Bool, GetType());
    return std::get<bool>(_data);
}

double Value::AsNumber() const {
    if (!IsNumber()) WrongType(Type::Number, GetType());
    return std::get<double>(_data);
}

const std::string& Value::AsString() const {
    if (!IsString()) WrongType(Type::String, GetType());
    return std::get<std::string>(_data);
}

const Value::Array& Value::AsArray() const {
    if (!IsArray()) WrongType(Type::Array, GetType());
    return std::get<Array>(_data);
}

Value::Array& Value::AsArray() {
    if (!IsArray()) WrongType(Type::Array, GetType());
    return std::get<Array>(_data);
}

const Value::Object& Value::AsObject() const {
    if (!IsObject()) WrongType(Type::Object, GetType());
    return std::get<Object>(_data);
}

Value::Object& Value::AsObject() {
    if (!IsObject()) WrongType(Type::Object, GetType());
    return std::get<Object>(_data);
}

const Value* Value::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const auto& [name, value] : std::get<Object>(_data))
        if (name == key) return &value;
    return nullptr;
}

Value* Value::Find(std::string_view key) {
    return const_cast<Value*>(std::as_const(*this).Find(key));
}

Value& Value::Set(std::string key, Value value) {
    Object& members = AsObject();
    for (auto& [name, existing] : members)
        if (name == key) return existing = std::move(value);
    return members.emplace_back(std::move(key), std::move(value)).second;
}

size_t Value::Size() const {
    if (IsArray()) return std::get<Array>(_data).size();
    if (IsObject()) return std::get<Object>(_data).size();
    return 0;
}

Value Value::Parse(std::string_view text, std::string_view source) {
    // Some editors start UTF-8 files with a byte order mark; it is no part of the text.
    if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
    rapidjson::MemoryStream stream(text.data(), text.size());
    Builder builder(stream);
    rapidjson::Reader reader;
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag |
                                rapidjson::kParseValidateEncodingFlag;
    rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
    // The reader takes a NUL byte for the end of the text; the whole text counts, and no NUL
    // byte may appear in JSON text (not even in a string), so one is an error where it stands.
    if (const size_t nul = text.find('\0');
        nul != std::string_view::npos && (result || result.Offset() >= nul)) {
        const auto [line, column] = LineAndColumn(text, nul);
        throw DataError(std::string(source) + ": line " + std::to_string(line) + ", column " +
                        std::to_string(column) + ": a NUL byte in the text");
    }
    if (!result) {
        // A stop requested by the builder carries its own reason and position.
        const bool stopped = result.Code() == rapidjson::kParseErrorTermination && !builder.error.empty();
        const size_t offset = stopped ? builder.errorOffset : result.Offset();
        const std::string reason =
            stopped ? builder.error : WithoutFinalPeriod(rapidjson::GetParseError_En(result.Code()));
        const auto [line, column] = LineAndColumn(text, offset);
        throw DataError(std::string(source) + ": line " + std::to_string(line) + ", column " +
                        std::to_string(column) + ": " + reason);
    }
    return std::move(builder.root);
}

Value Value::ParseFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) throw DataError(path + ": file not found");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw DataError(path + ": cannot open the file");
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw DataError(path + ": read error");
    return Parse(text.str(), path);
}

std::string Value::Dump(bool pretty) const {
    rapidjson::StringBuffer buffer;
    const WritePath root;
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        WriteValue(writer, *this, root);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        WriteValue(writer, *this, root);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace engine
