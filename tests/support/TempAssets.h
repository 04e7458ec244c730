#pragma once
// A throw-away asset folder for tests: write scene, prefab and resource files, copy the shipped
// assets' files, point a world at it.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/support/ScratchFolder.h"

namespace testing_support {

class TempAssets {
public:
    TempAssets() {
        for (const char* dir : {"scenes", "prefabs", "resources", "sounds", "sprites", "fonts"})
            std::filesystem::create_directories(Root() / dir);
    }

    const std::filesystem::path& Root() const { return _folder.Path(); }
    /// The file's path as error messages name it.
    std::string Path(const std::string& relativePath) const {
        return (Root() / relativePath).generic_string();
    }

    void Write(const std::string& relativePath, std::string_view text) const {
        const std::filesystem::path path = Root() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void Scene(const std::string& name, std::string_view json) const {
        Write("scenes/" + name + ".json", json);
    }
    void Prefab(const std::string& name, std::string_view json) const {
        Write("prefabs/" + name + ".json", json);
    }
    void Resource(const std::string& name, std::string_view json) const {
        Write("resources/" + name + ".json", json);
    }

#ifdef HUNTFIELD_SOURCE_DIR
    /// Copies every file of the shipped assets' `folders` (e.g. "sprites") into the same folder
    /// here, replacing files of the same name.
    void CopyShipped(std::initializer_list<const char*> folders) const {
        const std::filesystem::path shipped = std::filesystem::path(HUNTFIELD_SOURCE_DIR) / "assets";
        for (const char* folder : folders)
            for (const auto& entry : std::filesystem::directory_iterator(shipped / folder))
                std::filesystem::copy_file(entry.path(), Root() / folder / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }
#endif

private:
    ScratchFolder _folder;
};

}  // namespace testing_support
