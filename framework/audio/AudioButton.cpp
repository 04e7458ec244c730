#include "framework/audio/AudioButton.h"

#include "framework/audio/AudioStream.h"
#include "framework/audio/AudioStreamExtensions.h"

namespace framework {

void AudioButton::Awake() {
    _button = GetComponent<engine::Button>();
    _clickHandler = _button->OnClick().Add([this] { OnClick(); });
}

void AudioButton::OnDestroy() {
    if (_button) _button->OnClick().Remove(_clickHandler);
}

void AudioButton::OnClick() {
    // Stopping completes the stream: it goes back to the pool and clears _buttonStream.
    if (_buttonStream) AudioStreamExtensions::Stop(_buttonStream);
    _buttonStream = AudioStream::Play(_clip);
    AudioStreamExtensions::SetOnComplete(_buttonStream, [self = engine::Ref<AudioButton>(this)] {
        if (self) self->_buttonStream = nullptr;
    });
}

}  // namespace framework
