#pragma once
// An SDK start-up as the desktop back ends stand it in: every request completes during a later
// update, after a set number of updates, and requests can be told to fail, so tests can drive
// slow and failing SDKs frame by frame.
#include <functional>
#include <vector>

namespace engine {

class SimulatedStartup {
public:
    using Completion = std::function<void(bool succeeded)>;

    /// Later requests complete in the (updates + 1)-th Update after them; 0 means the next one.
    void SetDelay(int updates);
    /// The next `count` requests to complete fail.
    void FailNext(int count);

    void Request(Completion completion);
    /// Completes the requests that are due, oldest first. A completion may make a new request;
    /// that one waits for a later Update.
    void Update();
    bool IsPending() const { return !_pending.empty(); }

private:
    struct Pending {
        int updatesLeft;
        Completion completion;
    };

    std::vector<Pending> _pending;
    int _delay = 0;
    int _failuresLeft = 0;
};

}  // namespace engine
