/*
 * Holds completions in a countdown list that Update works through, deciding success only when a
 * request comes due.
 */
#include "engine/platform/SimulatedStartup.h"

#include <algorithm>
#include <utility>

namespace engine {

void SimulatedStartup::SetDelay(int updates) {
    _delay = std::max(0, updates);
}

void SimulatedStartup::FailNext(int count) {
    _failuresLeft = std::max(0, count);
}

void SimulatedStartup::Request(Completion completion) {
    // The delay is copied into the request, so a later SetDelay leaves waiting ones alone.
    _pending.push_back({_delay, std::move(completion)});
}

void SimulatedStartup::Update() {
    // Due requests leave the list before any completion runs, so a completion may add requests.
    std::vector<Completion> due;
    std::vector<Pending> waiting;
    for (Pending& request : _pending) {
        // With a delay of 2, successive updates see 2, 1 and 0, and the third completes the
        // request.
        if (request.updatesLeft == 0) {
            due.push_back(std::move(request.completion));
        } else {
            --request.updatesLeft;
            waiting.push_back(std::move(request));
        }
    }
    _pending = std::move(waiting);
    for (Completion& completion : due) {
        // After FailNext(1), two requests due together get false, then true.
        const bool succeeded = _failuresLeft == 0;
        if (!succeeded) --_failuresLeft;
        completion(succeeded);
    }
}

}  // namespace engine
