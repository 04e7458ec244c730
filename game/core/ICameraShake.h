#pragma once
// The camera rig's shake, as an animal's death asks for it; the territory's camera shake
// implements it.
namespace game {

class ICameraShake {
public:
    virtual ~ICameraShake() = default;

    /// The scene's camera shake, or none when the scene has no shaking rig.
    static ICameraShake* Instance();

    /// Shakes the camera once.
    virtual void ShakeCamera() = 0;
};

}  // namespace game
