#pragma once
// A vector lent for the length of a scope from a per-thread stock, empty but with the capacity
// it grew to in earlier loans. A snapshot taken every frame (of the handlers to call, of a list
// that the calls may change) then allocates nothing once the stock has grown to the deepest
// nesting and the longest list; nested loans each get a vector of their own.
//
//   ScratchVector<Ref<Component>> targets;
//   for (...) targets->push_back(...);
//   for (const Ref<Component>& target : *targets) ...
#include <utility>
#include <vector>

namespace engine {

template <class T>
class ScratchVector {
public:
    ScratchVector() : _items(Take()) {}
    ~ScratchVector() {
        _items.clear();
        Stock().push_back(std::move(_items));
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;

    std::vector<T>& operator*() { return _items; }
    std::vector<T>* operator->() { return &_items; }

private:
    static std::vector<std::vector<T>>& Stock() {
        thread_local std::vector<std::vector<T>> stock;
        return stock;
    }
    static std::vector<T> Take() {
        std::vector<std::vector<T>>& stock = Stock();
        if (stock.empty()) return {};
        std::vector<T> items = std::move(stock.back());
        stock.pop_back();
        return items;
    }

    std::vector<T> _items;
};

}  // namespace engine
