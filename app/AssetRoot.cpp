/*
 * Collects candidate folders in order of preference, returns the first that is a directory in
 * canonical form, and otherwise throws with the list of rejected paths it gathered on the way.
 */
#include "app/AssetRoot.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace app {

std::filesystem::path FindAssetRoot() {
    std::vector<std::filesystem::path> candidates;
    const char* fromEnvironment = std::getenv("HUNTFIELD_ASSETS");
    // An empty variable counts as unset: it adds no candidate and causes no warning.
    if (fromEnvironment && !*fromEnvironment) fromEnvironment = nullptr;
    if (fromEnvironment) candidates.emplace_back(fromEnvironment);
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the setting is the only candidate left, if there is one.
    if (!error) {
        const std::filesystem::path exeDir = exe.parent_path();
        candidates.push_back(exeDir / ".." / ".." / ".." / "assets");
        candidates.push_back(exeDir / ".." / "share" / "huntfield" / "assets");
    }

    std::string tried;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const std::filesystem::path& candidate = candidates[i];
        // The overload taking an error code makes a missing path count as no directory instead of
        // throwing.
        if (std::filesystem::is_directory(candidate, error))
            return std::filesystem::weakly_canonical(candidate);
        // A setting that points nowhere is the user's mistake, not a reason to stop.
        if (i == 0 && fromEnvironment)
            engine::Log::Warning("huntfield: HUNTFIELD_ASSETS (" + candidate.string() +
                                 ") is not a folder; looking next to the program instead");
        tried += "\n  " + candidate.lexically_normal().string();
    }
    throw std::runtime_error("no assets folder found (set HUNTFIELD_ASSETS); tried:" + tried);
}

}  // namespace app
