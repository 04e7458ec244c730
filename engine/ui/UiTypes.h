#pragma once

namespace engine {

class TypeRegistry;

/// Registers the UI components (RectTransform, Canvas, CanvasScaler, CanvasGroup, Image, Text,
/// Button, FloatingJoystick) and assets (Sprite from assets/sprites/<Name>.png, Font from
/// assets/fonts/<Name>.ttf).
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
