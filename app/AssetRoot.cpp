#include "app/AssetRoot.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace app {

std::filesystem::path FindAssetRoot() {
    std::vector<std::filesystem::path> candidates;
    if (const char* fromEnvironment = std::getenv("HUNTFIELD_ASSETS"); fromEnvironment && *fromEnvironment)
        candidates.emplace_back(fromEnvironment);
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path exeDir = exe.parent_path();
        candidates.push_back(exeDir / ".." / ".." / ".." / "assets");
        candidates.push_back(exeDir / ".." / "share" / "huntfield" / "assets");
    }

    std::string tried;
    for (const std::filesystem::path& candidate : candidates) {
        if (std::filesystem::is_directory(candidate, error))
            return std::filesystem::weakly_canonical(candidate);
        tried += "\n  " + candidate.lexically_normal().string();
    }
    throw std::runtime_error("no assets folder found (set HUNTFIELD_ASSETS); tried:" + tried);
}

}  // namespace app
