#include "app/OutputPaths.h"

#include <sys/stat.h>

#include <iterator>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"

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

// Whether a folder of the path (its parent, or any folder above) is the save folder itself by
// device and inode: reached through a bind mount, say, rather than by its name.
bool IsInsideByIdentity(const fs::path& path, const fs::path& folder) {
    const std::optional<engine::FileIdentity> saveFolder = engine::IdentityOf(folder);
    if (!saveFolder) return false;
    for (fs::path above = path.parent_path(); !above.empty(); above = above.parent_path()) {
        if (engine::IdentityOf(above) == saveFolder) return true;
        if (above == above.parent_path()) break;
    }
    return false;
}

// Whether two paths name one file that writing would overwrite: the same path once resolved, or
// the same file by another name. A character device (/dev/null, a terminal) takes both.
bool IsOneFile(const fs::path& first, const fs::path& second) {
    struct stat a {
    }, b{};
    const bool firstExists = stat(first.c_str(), &a) == 0, secondExists = stat(second.c_str(), &b) == 0;
    if (firstExists && secondExists)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && !S_ISCHR(a.st_mode);
    return Resolved(first) == Resolved(second);
}

// A path for a message: in double quotes, with control bytes escaped so that it stays on its line.
std::string Quoted(const fs::path& path) {
    return engine::QuoteToken(path.string(), 4096);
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
        if (target == folder || IsInside(target, folder) || IsInsideByIdentity(target, folder) ||
            IsAnotherNameOfAnEntry(*path, folder))
            return std::string("huntfield: ") + flag + " " + Quoted(*path) +
                   " is a file of the save folder " + Quoted(saveFolder) + "; write it somewhere else";
    }
    return {};
}

std::string SharedPathClash(const AppOptions& options) {
    // --input is read before the log opens: a log at its path would cut the script first.
    const std::pair<const char*, const fs::path*> files[] = {{"--input", &options.inputScript},
                                                             {"--log", &options.logFile},
                                                             {"--state-out", &options.stateOut},
                                                             {"--dump-objects", &options.dumpObjects},
                                                             {"--screenshot", &options.screenshot}};
    for (size_t i = 0; i < std::size(files); ++i) {
        for (size_t j = i + 1; j < std::size(files); ++j) {
            const fs::path& first = *files[i].second;
            const fs::path& second = *files[j].second;
            if (first.empty() || second.empty() || !IsOneFile(first, second)) continue;
            return std::string("huntfield: ") + files[i].first + " and " + files[j].first +
                   " name one file " + Quoted(second) + "; give each its own";
        }
    }
    return {};
}

}  // namespace app
