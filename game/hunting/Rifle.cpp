/*
 * Plays a rifle's shot: empty effect slots are skipped, and the sound plays even when there are no
 * effects.
 */
#include "game/hunting/Rifle.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void Rifle::Fire() {
    for (const auto& effect : _effects) {
        if (!effect) continue;
        engine::GameObject& object = effect->GetGameObject();
        if (!object.ActiveSelf()) object.SetActive(true);
        effect->Play();
    }
    _shotSound.Play();
}

}  // namespace game
