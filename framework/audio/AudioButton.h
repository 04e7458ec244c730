#pragma once
// Plays its click sound on a pooled stream each time the Button on its object is clicked; a
// click while the sound still plays restarts it.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "framework/audio/IAudioStream.h"

namespace framework {

class AudioButton final : public engine::Component {
public:
    static void Reflect(auto& type) { type.Field("_clip", &AudioButton::_clip); }

    /// Listens to the clicks of the Button on the same object (there must be one).
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();

    std::shared_ptr<engine::AudioClip> _clip;
    engine::Ref<IAudioStream> _buttonStream;
    engine::Ref<engine::Button> _button;
    engine::Event<>::HandlerId _clickHandler = 0;
};

}  // namespace framework
