/*
 * Reads a file into a string in binary mode, refusing it as early as possible. The path's type is
 * checked first, then the reported size, and the bytes are counted again as they arrive. Each
 * refusal goes through one lambda that throws DataError with the path in front, so a caller gets
 * the whole content or an exception.
 */
#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/Value.h"

namespace engine {
namespace {

std::string KindOf(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block:
            return "a device";
        case std::filesystem::file_type::fifo:
            return "a pipe";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return "a special file";
    }
}

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& path, std::string_view what, size_t limit) {
    const std::string name = path.generic_string();
    const auto fail = [&](const std::string& reason) { throw DataError(name + ": " + reason); };
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Tested before the error code, which may also be set for a missing path, so that the plain
    // reason wins.
    if (status.type() == std::filesystem::file_type::not_found) fail("file not found");
    if (error) fail("cannot read the " + std::string(what) + ": " + error.message());
    // Must come before the open, because opening a pipe can block until something writes to it.
    if (status.type() != std::filesystem::file_type::regular) {
        fail("cannot read the " + std::string(what) + ": it is " + KindOf(status.type()));
    }
    const auto fileClose = [](std::FILE* f) { std::fclose(f); };
    std::unique_ptr<std::FILE, decltype(fileClose)> file(std::fopen(name.c_str(), "rb"), fileClose);
    if (!file) fail("cannot read the " + std::string(what) + ": " + std::strerror(errno));
    const std::string tooLarge =
        "the " + std::string(what) + " is larger than the limit of " + std::to_string(limit) + " bytes";
    const uintmax_t size = std::filesystem::file_size(path, error);
    // Spares reading a file known to be too large; if the size cannot be had, the loop still
    // enforces the limit.
    if (!error && size > limit) fail(tooLarge);
    std::string bytes;
    char chunk[65536];
    // Read to the end rather than trusting the size: a file may grow while it is read.
    while (true) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (got > 0) {
            // The limit itself is allowed. With a limit of 100000, a file of 100001 bytes passes
            // with 65536, then fails at 65536 + 34465.
            if (bytes.size() + got > limit) fail(tooLarge);
            bytes.append(chunk, got);
        }
        // A short read means the end or an error, and ferror below tells which.
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) fail("cannot read the " + std::string(what) + ": " + std::strerror(errno));
    return bytes;
}

}  // namespace engine
