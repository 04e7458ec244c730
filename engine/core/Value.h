#pragma once
// A JSON value of our own, so that no JSON library appears in public headers. Objects keep
// their keys in file order.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// Bad data: malformed text, a wrong field, a missing asset. The message names the file and
/// the place ("assets/scenes/Game.json: /objects/3/components/1/_speed: expected number").
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Value {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<Value>;
    using Member = std::pair<std::string, Value>;
    using Object = std::vector<Member>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : _data(b) {}
    Value(int n) : _data(static_cast<double>(n)) {}
    Value(int64_t n) : _data(static_cast<double>(n)) {}
    Value(float n) : _data(static_cast<double>(n)) {}
    Value(double n) : _data(n) {}
    Value(std::string s) : _data(std::move(s)) {}
    Value(std::string_view s) : _data(std::string(s)) {}
    Value(const char* s) : _data(std::string(s)) {}
    Value(Array a) : _data(std::move(a)) {}
    Value(Object o) : _data(std::move(o)) {}
    static Value MakeArray() { return Value(Array{}); }
    static Value MakeObject() { return Value(Object{}); }

    Type GetType() const { return static_cast<Type>(_data.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Bool; }
    bool IsNumber() const { return GetType() == Type::Number; }
    bool IsString() const { return GetType() == Type::String; }
    bool IsArray() const { return GetType() == Type::Array; }
    bool IsObject() const { return GetType() == Type::Object; }
    /// A number with no fractional part that fits a 64-bit integer.
    bool IsInteger() const;

    // Accessors throw DataError on a type mismatch.
    bool AsBool() const;
    double AsNumber() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Object& AsObject() const;
    Object& AsObject();

    /// The member with this key, or null when absent (or when this is not an object).
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    /// Sets a member, replacing an existing one of the same key (this must be an object).
    Value& Set(std::string key, Value value);
    void PushBack(Value value) { AsArray().push_back(std::move(value)); }
    size_t Size() const;

    /// Parses JSON text; malformed text throws DataError "<source>: line L, column C: <why>".
    static Value Parse(std::string_view text, std::string_view source = "<text>");
    /// Reads and parses a file; a missing file throws DataError naming it.
    static Value ParseFile(const std::string& path);
    /// Compact JSON text, or indented when `pretty`.
    std::string Dump(bool pretty = false) const;

    friend bool operator==(const Value& a, const Value& b) { return a._data == b._data; }

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> _data;
};

/// "Number", "string", ... for error messages.
std::string_view TypeName(Value::Type type);

}  // namespace engine
