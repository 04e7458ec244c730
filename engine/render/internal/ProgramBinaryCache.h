#pragma once
// Linked GL programs as the driver hands them out (glGetProgramBinary), kept in one file of the
// save folder so that the next start links from them instead of compiling. The file names the
// driver (vendor, renderer, version) and a hash of the shader sources it was made from; one made
// for another driver or other sources, a damaged one or a missing one is passed over and the
// programs are compiled as without a cache. Internal to engine/render; holds no GL state, so
// that the file handling is testable without a context.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ProgramBinary {
    uint32_t format = 0;
    std::vector<uint8_t> bytes;
    bool operator==(const ProgramBinary&) const = default;
};

class ProgramBinaryCache {
public:
    /// What the file must have been made for: the driver's strings and a hash of every source.
    static std::string Identity(std::string_view vendor, std::string_view renderer, std::string_view version,
                                const std::vector<const char*>& sources);

    /// Reads `file`, keeping its programs only when it is whole and was made for `identity`.
    /// Returns an empty string when the programs were taken, else why not ("no file yet", ...);
    /// either way the cache is usable and later saves go to `file`.
    std::string Load(const std::filesystem::path& file, std::string identity);

    /// The program kept under `name`, or null.
    const ProgramBinary* Find(const std::string& name) const;
    /// Keeps a freshly linked program (replacing one the driver refused); Save() then writes.
    void Store(const std::string& name, ProgramBinary binary);
    /// Whether anything was stored since Load().
    bool Changed() const { return _changed; }

    /// Writes every program to the file (through a temporary file, so that a reader never sees
    /// half of one); false, with `error` set, when it cannot. Nothing is lost by a failure: the
    /// next start compiles again.
    bool Save(std::string& error);

    /// The file's bytes for `programs` (exposed for the tests of damaged files).
    static std::vector<uint8_t> Encode(const std::string& identity,
                                       const std::map<std::string, ProgramBinary>& programs);

private:
    std::filesystem::path _file;
    std::string _identity;
    std::map<std::string, ProgramBinary> _programs;
    bool _changed = false;
};

}  // namespace engine
