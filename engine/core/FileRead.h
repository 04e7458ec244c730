#pragma once
// Reading a whole file that came from outside (an asset, a script, a data file) with the checks
// every such read needs: it must be a regular file (not a folder, a device or a pipe) and no
// larger than the caller's limit, and a failure names the file and the real reason.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The whole content of the regular file at `path`. Throws DataError "<path>: <reason>" when the
/// file does not exist ("file not found"), is a folder or another kind of non-regular file, holds
/// more than `limit` bytes, or cannot be read; `what` names what was expected ("font file").
std::string ReadWholeFile(const std::filesystem::path& path, std::string_view what, size_t limit);

}  // namespace engine
