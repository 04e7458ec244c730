#include "fuzz/FuzzAssets.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "app/Registration.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// Folders whose files a harness may replace get one link per file; the others are linked whole.
constexpr const char* DataFolders[] = {"scenes", "prefabs", "resources"};

fs::path MakeAssetRoot() {
    const fs::path source = fs::path(HUNTFIELD_SOURCE_DIR) / "assets";
    const fs::path root = fs::temp_directory_path() / ("huntfield-fuzz-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        bool data = false;
        for (const char* folder : DataFolders)
            data = data || name == folder;
        if (!data) {
            fs::create_directory_symlink(entry.path(), root / name);
            continue;
        }
        fs::create_directory(root / name);
        for (const fs::directory_entry& file : fs::directory_iterator(entry.path()))
            fs::create_symlink(file.path(), root / name / file.path().filename());
    }
    return root;
}

}  // namespace

const fs::path& AssetRoot() {
    static const fs::path root = [] {
        // Every rejected input logs its error; millions of lines would only slow the run down.
        engine::Log::SetConsoleEnabled(false);
        app::RegisterAllTypes();
        fs::path made = MakeAssetRoot();
        std::atexit([] { fs::remove_all(AssetRoot()); });
        return made;
    }();
    return root;
}

void WriteAsset(const std::string& relativePath, const uint8_t* data, size_t size) {
    const fs::path path = AssetRoot() / relativePath;
    fs::remove(path);  // a link to a project file must not be written through
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace fuzz
