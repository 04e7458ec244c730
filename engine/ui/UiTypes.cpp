#include "engine/ui/UiTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/internal/Font.h"

namespace engine {
namespace {

/// Registers an asset type read from its own file kind rather than a JSON record.
template <class T>
void RegisterFileAsset(TypeRegistry& registry, const char* name, const char* folder, const char* extension) {
    // The registry hands out const entries; setting the loader once at registration is the
    // one change made to them.
    auto& info = registry.RegisterAsset<T>(name);
    info.SetLoader(
        [folder, extension](World& world, const std::string& resourceName) -> std::shared_ptr<Asset> {
            return T::LoadFile(world.GetResources().AssetRoot() / folder / (resourceName + extension));
        });
}

}  // namespace

void RegisterUiTypes(TypeRegistry& registry) {
    registry.RegisterComponent<RectTransform>("RectTransform");
    registry.RegisterComponent<Canvas>("Canvas");
    registry.RegisterComponent<CanvasScaler>("CanvasScaler");
    registry.RegisterComponent<CanvasGroup>("CanvasGroup");
    registry.RegisterComponent<ScaleToFit>("ScaleToFit");
    registry.RegisterComponent<Image>("Image");
    registry.RegisterComponent<Text>("Text");
    registry.RegisterComponent<Button>("Button");
    registry.RegisterComponent<FloatingJoystick>("FloatingJoystick");
    RegisterFileAsset<Sprite>(registry, "Sprite", "sprites", ".png");
    RegisterFileAsset<Font>(registry, "Font", "fonts", ".ttf");
}

}  // namespace engine
