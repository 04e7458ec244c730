#pragma once
// Demo component: a routine that logs, at a fixed interval of game time, how far a spinner has
// turned, so that a headless run shows the frame loop, routines and scene references at work.
#include "app/Spinner.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace app {

class DemoLogger : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_spinner", &DemoLogger::_spinner)
            .Field("_intervalSeconds", &DemoLogger::_intervalSeconds);
    }

    void Start() override;

private:
    engine::Routine Report();

    engine::Ref<Spinner> _spinner;
    float _intervalSeconds = 1.f;
};

}  // namespace app
