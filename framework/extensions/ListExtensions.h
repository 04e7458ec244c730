#pragma once
// Picking and shuffling on any indexable list (std::vector, std::deque, ...).
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Random.h"

namespace framework {

/// An argument outside its valid range; ParamName says which (or why).
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    explicit ArgumentOutOfRangeError(const std::string& paramName)
        : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" +
                            paramName + "')"),
          _paramName(paramName) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

namespace ListExtensions {

/// Removes and returns the element at `index`; std::out_of_range (the list's own) outside it.
template <class List>
typename List::value_type GetAndRemove(List& list, int index) {
    // A negative index converts to a huge one, which at() rejects like any other.
    typename List::value_type element = std::move(list.at(static_cast<typename List::size_type>(index)));
    list.erase(list.begin() + index);
    return element;
}

/// Removes and returns the last element; ArgumentOutOfRangeError "List is empty" when empty.
template <class List>
typename List::value_type GetLastAndRemove(List& list) {
    if (list.empty()) throw ArgumentOutOfRangeError("List is empty");
    return GetAndRemove(list, static_cast<int>(list.size()) - 1);
}

/// Removes and returns an element picked uniformly by `random`; ArgumentOutOfRangeError
/// "List is empty" when empty.
template <class List>
typename List::value_type GetRandomAndRemove(List& list, engine::Random& random) {
    if (list.empty()) throw ArgumentOutOfRangeError("List is empty");
    return GetAndRemove(list, random.Range(0, static_cast<int>(list.size())));
}

/// Reorders the list uniformly at random: draws every element in turn from a copy.
template <class List>
void Shuffle(List& list, engine::Random& random) {
    List remaining = std::move(list);
    list.clear();
    while (!remaining.empty())
        list.push_back(GetRandomAndRemove(remaining, random));
}

}  // namespace ListExtensions
}  // namespace framework
