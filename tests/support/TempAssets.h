#pragma once
// A throw-away asset folder for tests: write scene, prefab and resource files, point a world at it.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <stdlib.h>

namespace testing_support {

class TempAssets {
public:
    TempAssets() {
        // A fresh name from mkdtemp: a process id alone does not tell test programs apart where
        // every process has the same one (wasm under node).
        std::string pattern = (std::filesystem::temp_directory_path() / "huntfield-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _root = pattern;
        for (const char* dir : {"scenes", "prefabs", "resources", "sounds", "sprites", "fonts"})
            std::filesystem::create_directories(_root / dir);
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Root() const { return _root; }

    void Write(const std::string& relativePath, std::string_view text) const {
        const std::filesystem::path path = _root / relativePath;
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

private:
    std::filesystem::path _root;
};

}  // namespace testing_support
