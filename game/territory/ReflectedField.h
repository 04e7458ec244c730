#pragma once
// Reads one field of an object through the field list its Reflect function declares, as the
// editor's inspector does: for code that looks at a scene's wiring (which chunk a purchase zone
// sells, which action a shop button runs) where the type keeps the field to itself. Read only.
#include <string_view>
#include <type_traits>

namespace game {
namespace detail {

template <class M, class T>
class FieldReader {
public:
    FieldReader(const T& object, std::string_view name) : _object(object), _name(name) {}

    template <class F, class C>
    FieldReader& Field(std::string_view field, F C::*member) {
        if constexpr (std::is_same_v<F, M>)
            if (field == _name) _found = &(static_cast<const C&>(_object).*member);
        return *this;
    }

    const M* Found() const { return _found; }

private:
    const T& _object;
    std::string_view _name;
    const M* _found = nullptr;
};

}  // namespace detail

/// The field `name` of `object` when its type declares one of type M; null otherwise.
template <class M, class T>
const M* ReflectedField(const T& object, std::string_view name) {
    detail::FieldReader<M, T> reader(object, name);
    T::Reflect(reader);
    return reader.Found();
}

}  // namespace game
