#pragma once
// A throw-away asset folder for tests: write scene, prefab and resource files, point a world at it.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace testing_support {

class TempAssets {
public:
    TempAssets() {
        static std::atomic<int> counter{0};
        _root = std::filesystem::temp_directory_path() /
                ("huntfield-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_root);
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
