#pragma once
// Multicast callback: handlers run in the order added, only when at least one is attached, over
// a snapshot so that a handler may add or remove handlers while the event is raised.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Guarded.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = int;

    /// Adds a handler; the id removes it again.
    HandlerId Add(Handler handler) {
        auto next = _handlers ? std::make_shared<List>(*_handlers) : std::make_shared<List>();
        next->push_back({++_lastId, std::move(handler)});
        _handlers = std::move(next);
        return _lastId;
    }

    /// Removes a handler by id; unknown ids are ignored.
    void Remove(HandlerId id) {
        if (!_handlers) return;
        auto next = std::make_shared<List>(*_handlers);
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        _handlers = next->empty() ? nullptr : std::move(next);
    }

    void Clear() { _handlers.reset(); }
    bool Empty() const { return !_handlers; }
    int Count() const { return _handlers ? static_cast<int>(_handlers->size()) : 0; }

    /// Calls every handler attached when the raise began. A handler that throws is logged and
    /// the others still run.
    void Invoke(Args... args) const {
        if (!_handlers) return;
        const std::shared_ptr<const List> snapshot = _handlers;
        for (const Entry& entry : *snapshot) {
            Guarded("an event handler", [&] { entry.handler(args...); });
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> _handlers;
    HandlerId _lastId = 0;
};

}  // namespace engine
