#include "app/OutputPaths.h"

#include <sys/stat.h>

#include <utility>

namespace app {
namespace fs = std::filesystem;
namespace {

// The path with every symbolic link resolved, the last one too even when it dangles (a link
// into the save folder that names a file not yet written there).
fs::path Resolved(fs::path path) {
    std::error_code error;
    path = fs::absolute(path, error);
    for (int hops = 0; hops < 40 && fs::is_symlink(path, error); ++hops) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// Whether `path` names an existing file that is also an entry of the folder (a hard link).
bool IsAnotherNameOfAnEntry(const fs::path& path, const fs::path& folder) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) return false;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        struct stat other {};
        if (stat(entry.path().c_str(), &other) == 0 && other.st_dev == file.st_dev &&
            other.st_ino == file.st_ino)
            return true;
    }
    return false;
}

}  // namespace

std::string SaveFolderOutputClash(const AppOptions& options, const fs::path& saveFolder) {
    const fs::path folder = Resolved(saveFolder);
    const std::pair<const char*, const fs::path*> outputs[] = {{"--log", &options.logFile},
                                                               {"--state-out", &options.stateOut},
                                                               {"--dump-objects", &options.dumpObjects},
                                                               {"--screenshot", &options.screenshot}};
    for (const auto& [flag, path] : outputs) {
        if (path->empty()) continue;
        const fs::path target = Resolved(*path);
        if (target == folder || IsInside(target, folder) || IsAnotherNameOfAnEntry(*path, folder))
            return std::string("huntfield: ") + flag + " \"" + path->string() +
                   "\" is a file of the save folder \"" + saveFolder.string() + "\"; write it somewhere else";
    }
    return {};
}

}  // namespace app
