#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>
#include <utility>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr int MaxLinkHops = 40;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

FileIdentity IdentityOfInfo(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    /// Takes over `fd`, closing the one held.
    void Reset(int fd) {
        if (_fd >= 0) close(_fd);
        _fd = fd;
    }
    int Get() const { return _fd; }
    int Release() { return std::exchange(_fd, -1); }

private:
    int _fd;
};

// Writes every byte, through short writes and interruptions; returns 0 or the errno.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

// The path with a symbolic link at its end followed (a chain of them too, dangling or not), so
// that the folder the file goes into is the one the last link names.
std::optional<fs::path> FollowLinks(fs::path path, std::string& error) {
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        if (hops == MaxLinkHops) {
            error = Reason(ELOOP);
            return std::nullopt;
        }
        std::error_code linkError;
        const fs::path target = fs::read_symlink(path, linkError);
        if (linkError) {
            error = linkError.message();
            return std::nullopt;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
}

// The identities of the forbidden folders that exist.
std::vector<FileIdentity> ForbiddenIdentities(const OutputRules& rules) {
    std::vector<FileIdentity> identities;
    for (const fs::path& folder : rules.forbiddenFolders)
        if (const auto identity = IdentityOf(folder)) identities.push_back(*identity);
    return identities;
}

// Whether the open folder is a forbidden folder or lies below one, found by walking up through
// "..": what counts is the folder itself, however it was reached.
bool IsInForbiddenFolder(int folder, const std::vector<FileIdentity>& forbidden) {
    if (forbidden.empty()) return false;
    Descriptor current(dup(folder));
    for (int depth = 0; current.Get() >= 0 && depth < 4096; ++depth) {
        struct stat info {};
        if (fstat(current.Get(), &info) != 0) return false;
        for (const FileIdentity& identity : forbidden)
            if (identity == IdentityOfInfo(info)) return true;
        Descriptor parent(openat(current.Get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat parentInfo {};
        if (parent.Get() < 0 || fstat(parent.Get(), &parentInfo) != 0 ||
            IdentityOfInfo(parentInfo) == IdentityOfInfo(info))
            return false;  // the root
        current.Reset(parent.Release());
    }
    return false;
}

// Whether a file is another name (a hard link) of a file in one of the forbidden folders.
bool IsAnotherNameOfAForbiddenFile(const struct stat& file, const OutputRules& rules) {
    if (file.st_nlink < 2) return false;
    for (const fs::path& folder : rules.forbiddenFolders) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            struct stat other {};
            if (lstat(entry.path().c_str(), &other) == 0 && IdentityOfInfo(other) == IdentityOfInfo(file))
                return true;
        }
    }
    return false;
}

bool CanTakeBytesInPlace(mode_t mode) {
    return S_ISFIFO(mode) || S_ISCHR(mode);
}

// Opens something that is not a regular file for writing in place: without blocking (a FIFO
// without a reader fails at once), then blocking again, so that a reader gets every byte.
int OpenInPlace(int folder, const char* name, int extraFlags, std::string& error) {
    const int fd = openat(folder, name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags);
    if (fd < 0) {
        error = errno == ENXIO ? "no process reads it" : Reason(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !CanTakeBytesInPlace(info.st_mode)) {
        close(fd);
        error = "it changed while it was opened";
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// What the path names once followed: a thing that is written in place (a pipe or device), or a
// folder and a name in it for a regular file.
struct Target {
    int inPlace = -1;  // an open descriptor of the thing written in place
    Descriptor folder;
    std::string name;
    bool exists = false;
    struct stat info {};
};

std::string Open(const fs::path& path, const OutputRules& rules, Target& target) {
    // A pipe or device named through any link (/dev/stdout) is written as it is, never replaced.
    struct stat followed {};
    if (stat(path.c_str(), &followed) == 0 && !S_ISREG(followed.st_mode)) {
        if (S_ISDIR(followed.st_mode)) return Reason(EISDIR);
        if (!CanTakeBytesInPlace(followed.st_mode)) return "it is neither a file, a pipe nor a terminal";
        std::string error;
        target.inPlace = OpenInPlace(AT_FDCWD, path.c_str(), 0, error);
        return error;
    }
    std::string error;
    std::error_code absoluteError;
    std::optional<fs::path> resolved = fs::absolute(path, absoluteError);
    if (absoluteError) return absoluteError.message();
    if (rules.followLink) resolved = FollowLinks(*resolved, error);
    if (!resolved) return error;
    target.name = resolved->filename().string();
    if (target.name.empty() || target.name == "." || target.name == "..") return Reason(EISDIR);
    target.folder.Reset(open(resolved->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (target.folder.Get() < 0) return Reason(errno);
    if (IsInForbiddenFolder(target.folder.Get(), ForbiddenIdentities(rules)))
        return "it is in the save folder";
    if (fstatat(target.folder.Get(), target.name.c_str(), &target.info, AT_SYMLINK_NOFOLLOW) == 0) {
        target.exists = true;
        if (S_ISDIR(target.info.st_mode)) return Reason(EISDIR);
        if (S_ISLNK(target.info.st_mode) && rules.followLink) return Reason(ELOOP);
        if (CanTakeBytesInPlace(target.info.st_mode)) {
            target.inPlace = OpenInPlace(target.folder.Get(), target.name.c_str(), O_NOFOLLOW, error);
            return error;
        }
        if (!S_ISREG(target.info.st_mode) && !S_ISLNK(target.info.st_mode))
            return "it is neither a file, a pipe nor a terminal";
        if (IsAnotherNameOfAForbiddenFile(target.info, rules))
            return "it is another name of a file of the save folder";
    }
    return {};
}

std::string WriteInPlace(int fd, std::string_view bytes) {
    Descriptor owned(fd);
    if (const int error = WriteAll(fd, bytes)) return Reason(error);
    return {};
}

// Creates a temporary file beside the target under a name nobody else holds.
int CreateTemporary(int folder, const std::string& name, mode_t mode, std::string& temporary) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = name + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(entropy() % 1000000);
        const int fd =
            openat(folder, temporary.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return IdentityOfInfo(info);
}

std::string WriteOutputFile(const fs::path& path, std::string_view bytes, const OutputRules& rules) {
    Target target;
    if (std::string error = Open(path, rules, target); !error.empty()) return error;
    if (target.inPlace >= 0) return WriteInPlace(target.inPlace, bytes);

    const int folder = target.folder.Get();
    // A new file gets the usual mode under the umask; a replaced one keeps its mode.
    const mode_t mode = target.exists && S_ISREG(target.info.st_mode) ? (target.info.st_mode & 07777) : 0666;
    std::string temporary;
    Descriptor file(CreateTemporary(folder, target.name, mode, temporary));
    if (file.Get() < 0) return "cannot create a temporary file beside it: " + Reason(errno);
    const auto discard = [&](std::string reason) {
        unlinkat(folder, temporary.c_str(), 0);
        return reason;
    };
    if (const int error = WriteAll(file.Get(), bytes)) return discard(Reason(error));
    if (fsync(file.Get()) != 0 && errno != EINVAL) return discard(Reason(errno));
    if (close(file.Release()) != 0) return discard(Reason(errno));

    // Checked again just before the rename: what is at the name now must still be what was
    // there (or nothing), so that a link or pipe put there meanwhile is not replaced.
    struct stat now {};
    const bool existsNow = fstatat(folder, target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (existsNow != target.exists ||
        (existsNow && ((now.st_mode & S_IFMT) != (target.info.st_mode & S_IFMT) ||
                       IdentityOfInfo(now) != IdentityOfInfo(target.info))))
        return discard("it changed while it was written");
    if (existsNow && IsAnotherNameOfAForbiddenFile(now, rules))
        return discard("it is another name of a file of the save folder");
    if (renameat(folder, temporary.c_str(), folder, target.name.c_str()) != 0) return discard(Reason(errno));
    return {};
}

std::optional<OutputStream> OutputStream::Open(const fs::path& path, const OutputRules& rules,
                                               std::string& error) {
    Target target;
    error = engine::Open(path, rules, target);
    if (!error.empty()) return std::nullopt;
    if (target.inPlace >= 0) return OutputStream(target.inPlace);
    // Opened without truncating, so that nothing is cut before the file is known to be the
    // right one.
    Descriptor fd(openat(target.folder.Get(), target.name.c_str(),
                         O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    struct stat info {};
    if (fd.Get() < 0 || fstat(fd.Get(), &info) != 0) {
        error = Reason(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode) || (target.exists && IdentityOfInfo(info) != IdentityOfInfo(target.info))) {
        error = "it changed while it was opened";
        return std::nullopt;
    }
    if (IsAnotherNameOfAForbiddenFile(info, rules)) {
        error = "it is another name of a file of the save folder";
        return std::nullopt;
    }
    if (ftruncate(fd.Get(), 0) != 0) {
        error = Reason(errno);
        return std::nullopt;
    }
    fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    return OutputStream(fd.Release());
}

OutputStream::OutputStream(OutputStream&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _failure(std::move(other._failure)) {}

OutputStream& OutputStream::operator=(OutputStream&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0) close(_fd);
        _fd = std::exchange(other._fd, -1);
        _failure = std::move(other._failure);
    }
    return *this;
}

OutputStream::~OutputStream() {
    if (_fd >= 0) close(_fd);
}

bool OutputStream::Write(std::string_view bytes) {
    if (_fd < 0) return false;
    const int error = WriteAll(_fd, bytes);
    if (error && _failure.empty()) _failure = Reason(error);
    return error == 0;
}

}  // namespace engine
