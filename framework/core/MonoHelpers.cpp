#include "framework/core/MonoHelpers.h"

#include "engine/core/World.h"

namespace framework {

engine::Ref<MonoHelpers> MonoHelpers::_instance;

void MonoHelpers::Awake() {
    if (_instance) {
        GetGameObject().SetActive(false);
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    _instance = this;
    GetWorld().DontDestroyOnLoad(GetGameObject());
}

}  // namespace framework
