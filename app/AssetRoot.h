#pragma once
#include <filesystem>

namespace app {

/// The assets folder: $HUNTFIELD_ASSETS, else <exe dir>/../../../assets (the source tree of a
/// build under build/<preset>/bin), else <exe dir>/../share/huntfield/assets (an install).
/// Throws std::runtime_error listing every place tried when none is a folder.
std::filesystem::path FindAssetRoot();

}  // namespace app
