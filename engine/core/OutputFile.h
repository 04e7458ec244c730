#pragma once
// The one way the program writes a file: the exit files, the screenshot, the log, the renderer's
// program cache and the preference store's side files.
//
// A regular (or not yet existing) file is written whole to a temporary file created beside it
// (O_CREAT | O_EXCL | O_NOFOLLOW, so that nothing waiting at that name is written through) and
// renamed over it, inside the folder that was opened and checked once: a symbolic link or a mount
// that changes while the file is written cannot move it into another folder. Anything else at the
// path that can take bytes (a terminal, a pipe, a FIFO, a character device) is written in place
// and never replaced; opens never block (a FIFO without a reader is an error, not a hang).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct OutputRules {
    /// A symbolic link at the path is followed, so that the file it names is the one written (a
    /// file the user named); else the link itself is replaced (the program's own files).
    bool followLink = true;
    /// Folders the file must not land in, by identity (device and inode): neither in one of them or
    /// a folder below it, through whatever path, nor as another name of a file of theirs.
    std::vector<std::filesystem::path> forbiddenFolders;
};

/// Writes `bytes` as the whole content of `path`; returns why it could not, or an empty string.
/// The file is then either the whole new content or what it was before.
std::string WriteOutputFile(const std::filesystem::path& path, std::string_view bytes,
                            const OutputRules& rules = {});

/// A file written piece by piece while it is open (the log): a regular file is truncated and
/// written in place; a pipe, FIFO or terminal is written as it is.
class OutputStream {
public:
    /// Opens the file; nullopt and `error` when it cannot be.
    static std::optional<OutputStream> Open(const std::filesystem::path& path, const OutputRules& rules,
                                            std::string& error);
    OutputStream(OutputStream&& other) noexcept;
    OutputStream& operator=(OutputStream&& other) noexcept;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    ~OutputStream();

    /// Writes all of `bytes`; false (and the first failure is kept) when it cannot.
    bool Write(std::string_view bytes);
    /// Why a write failed (the first failure), or empty.
    const std::string& Failure() const { return _failure; }

private:
    explicit OutputStream(int fd) : _fd(fd) {}
    int _fd = -1;
    std::string _failure;
};

/// The device and inode of a file, for telling whether two paths name one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
/// The identity of what `path` names (symbolic links followed), or nullopt when nothing is there.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

}  // namespace engine
