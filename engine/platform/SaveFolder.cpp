#include "engine/platform/SaveFolder.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"

namespace engine {

void SaveFolder::Set(World& world, std::filesystem::path folder) {
    SaveFolder* saveFolder = world.GetSystem<SaveFolder>();
    if (!saveFolder) saveFolder = &world.AddSystem<SaveFolder>();
    saveFolder->_folder = std::move(folder);
}

std::filesystem::path SaveFolder::Of(World& world) {
    if (const SaveFolder* saveFolder = world.GetSystem<SaveFolder>();
        saveFolder && !saveFolder->_folder.empty())
        return saveFolder->_folder;
    // Without an explicit folder the files go where the preferences go, so that a run's saved
    // state never splits over two folders.
    if (Preferences* preferences = world.GetSystem<Preferences>();
        preferences && preferences->Store().IsPersistent())
        return preferences->Store().FilePath().parent_path();
    return {};
}

}  // namespace engine
