#pragma once
// The program's systems in one call, for the program, the benchmarks and the game's tests alike.
#include <filesystem>
#include <optional>

#include "engine/core/InputScript.h"

namespace engine {
class Window;
class World;
}  // namespace engine

namespace app {

struct StandardSystemOptions {
    /// The open window or screenshot surface: its input and the renderer. None runs headless.
    engine::Window* window = nullptr;
    /// Joystick, touches and keys by frame (--input).
    std::optional<engine::InputScript> script;
    /// The bot plays through the joystick (--autoplay).
    bool autoplay = false;
    /// No sound output, only the bookkeeping of the sources.
    bool silent = true;
    /// Pulses reach the platform's device where it has one (an SDL rumble device on the desktop,
    /// the browser's vibration in a page); otherwise (headless) they are only recorded.
    bool deviceHaptics = false;
    /// Shapes of the debug overlay, drawn when there is a renderer (--debug-draw).
    bool debugDraw = false;
    /// Where the renderer keeps its linked GL programs for the next start; none when empty.
    std::filesystem::path programCache;
    /// The 3D scene's pixels per point, held; none: full density, or following the frame time
    /// when `adaptiveRenderScale`.
    std::optional<float> renderDensity;
    bool adaptiveRenderScale = false;
};

/// Adds the standard set, each system in its slot (engine::SystemSlot): the window's input,
/// scripted input, the bot, UI routing, physics, tweens, sound, haptics, the debug overlay, the
/// renderer and the preference store (not yet opened: the caller chooses the save folder). Throws when
/// the renderer cannot start.
void InstallStandardSystems(engine::World& world, StandardSystemOptions options);

}  // namespace app
