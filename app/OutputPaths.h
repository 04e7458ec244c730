#pragma once
// The files the flags write (--log, --state-out, --dump-objects, --screenshot) must never be
// files of the save folder: writing one there would overwrite the store, its journal or the
// analytics events, and the next run would start from nothing.
#include <filesystem>
#include <string>

#include "app/AppOptions.h"

namespace app {

/// An error line for the first output flag whose file lies in the save folder, by its path,
/// through symbolic links or as another name (hard link) of a file there; empty when none does.
std::string SaveFolderOutputClash(const AppOptions& options, const std::filesystem::path& saveFolder);
/// An error line for the first two file flags (the outputs and --input) that name one file, where
/// one would overwrite the other; empty when none do.
std::string SharedPathClash(const AppOptions& options);

}  // namespace app
