#pragma once
// Where this run keeps its saved files. The program sets it next to opening the preference store
// (from --data-dir, or the user's data folder); back ends that write files of their own, such as
// the analytics log, read it from here rather than being handed a path through every layer.
#include <filesystem>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;

class SaveFolder final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Services;
    /// Sets the world's save folder (replacing any earlier one).
    static void Set(World& world, std::filesystem::path folder);
    /// The folder set for the world; when none was set, the folder of the world's preference
    /// store while that store writes to a file; otherwise empty: this run saves nothing.
    static std::filesystem::path Of(World& world);

private:
    std::filesystem::path _folder;
};

}  // namespace engine
