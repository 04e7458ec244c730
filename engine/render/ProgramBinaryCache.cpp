/*
 * Keeps linked GL programs in one file between runs, so that a later start can skip compiling
 * them. Load binds the cache to a file and an identity string and takes in the stored programs
 * when the whole file proves intact and current; after that Find hands them out, Store adds to
 * them and Save writes them back through Encode. Load comes first, as Save uses the file and
 * identity it was given. Encode and Load mirror each other field by field, so a change to one
 * needs the other and a new kLayout.
 */
#include "engine/render/internal/ProgramBinaryCache.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/OutputFile.h"

namespace engine {
namespace {

// "HFPB", then a layout version: a file of another layout is passed over like a stale one.
constexpr uint8_t kMagic[4] = {'H', 'F', 'P', 'B'};
constexpr uint32_t kLayout = 1;
// Far more than a few programs take; a longer file is not ours to read.
constexpr uintmax_t kMaxFileBytes = 64u << 20;
// Load refuses a file that claims more programs than this, before it loops over them.
constexpr uint32_t kMaxPrograms = 64;

// FNV-1a. Passing an earlier result as `hash` goes on as if the pieces were one run of bytes; with
// a size of 0 the start value comes back and `data` is not read.
uint64_t Fnv1a(const uint8_t* data, size_t size, uint64_t hash = 14695981039346656037ull) {
    for (size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01, which
// Reader::U32 puts together again.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Writes no length; for a field of varying size the caller puts the length in front.
void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

/// Reads the file's fields in order; any read past the end (or of a length beyond what is left)
/// fails the whole file.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : _data(data), _size(size) {}

    bool U32(uint32_t& value) {
        // `_at` never passes `_size`, so this subtraction cannot wrap.
        if (_size - _at < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(_data[_at + static_cast<size_t>(i)]) << (8 * i);
        _at += 4;
        return true;
    }

    // `start` points into the reader's buffer and is not a copy, so it lasts only as long as that
    // buffer.
    bool Bytes(size_t count, const uint8_t*& start) {
        // Compared with what is left, since `_at + count` could wrap where size_t has 32 bits and
        // the count comes from the file.
        if (_size - _at < count) return false;
        start = _data + _at;
        _at += count;
        return true;
    }

    bool Done() const { return _at == _size; }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};

}  // namespace

// Load compares this text whole, so another driver string, an edited source or another order of
// the sources makes the stored file stale.
std::string ProgramBinaryCache::Identity(std::string_view vendor, std::string_view renderer,
                                         std::string_view version, const std::vector<const char*>& sources) {
    uint64_t hash = Fnv1a(nullptr, 0);
    for (const char* source : sources) {
        const std::string_view text(source);
        // The terminator too, so that moving text between two sources changes the hash.
        hash = Fnv1a(reinterpret_cast<const uint8_t*>(text.data()), text.size() + 1, hash);
    }
    // Sixteen hex digits for 64 bits, and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(vendor) + "\n" + std::string(renderer) + "\n" + std::string(version) + "\n" + hex;
}

// The map runs in name order, so the same programs give the same bytes whatever order they were
// stored in.
std::vector<uint8_t> ProgramBinaryCache::Encode(const std::string& identity,
                                                const std::map<std::string, ProgramBinary>& programs) {
    std::vector<uint8_t> out;
    PutBytes(out, kMagic, sizeof kMagic);
    PutU32(out, kLayout);
    PutU32(out, static_cast<uint32_t>(identity.size()));
    PutBytes(out, identity.data(), identity.size());
    PutU32(out, static_cast<uint32_t>(programs.size()));
    for (const auto& [name, binary] : programs) {
        PutU32(out, static_cast<uint32_t>(name.size()));
        PutBytes(out, name.data(), name.size());
        PutU32(out, binary.format);
        PutU32(out, static_cast<uint32_t>(binary.bytes.size()));
        PutBytes(out, binary.bytes.data(), binary.bytes.size());
    }
    // Taken before it is appended, so it covers all the bytes but its own eight; the low half goes
    // first, as Load reads it.
    const uint64_t checksum = Fnv1a(out.data(), out.size());
    PutU32(out, static_cast<uint32_t>(checksum));
    PutU32(out, static_cast<uint32_t>(checksum >> 32));
    return out;
}

// Returns an empty string on success, else the reason for the refusal. The file and identity are
// set before any check, so a refused cache is empty but can still be filled and saved over the old
// file.
std::string ProgramBinaryCache::Load(const std::filesystem::path& file, std::string identity) {
    _file = file;
    _identity = std::move(identity);
    _programs.clear();
    _changed = false;

    std::error_code error;
    // The size is asked before reading, so that an oversized file is never pulled into memory.
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return "no file yet";
    if (size > kMaxFileBytes) return "the file is too large";
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return "the file cannot be read";
    // Without this the subtraction below would wrap for a file shorter than its checksum.
    if (data.size() < 8) return "the file is damaged";

    // The checksum first: a damaged file is refused whole, before any length in it is trusted.
    const size_t body = data.size() - 8;
    Reader tail(data.data() + body, 8);
    uint32_t low = 0, high = 0;
    tail.U32(low);
    tail.U32(high);
    if ((static_cast<uint64_t>(high) << 32 | low) != Fnv1a(data.data(), body)) return "the file is damaged";

    Reader reader(data.data(), body);
    const uint8_t* magic = nullptr;
    uint32_t layout = 0, identityLength = 0;
    if (!reader.Bytes(sizeof kMagic, magic) || !std::equal(magic, magic + sizeof kMagic, kMagic) ||
        !reader.U32(layout))
        return "the file is damaged";
    // Checked before the fields after it, whose places depend on the layout.
    if (layout != kLayout) return "the file is of another layout";
    const uint8_t* identityBytes = nullptr;
    if (!reader.U32(identityLength) || !reader.Bytes(identityLength, identityBytes))
        return "the file is damaged";
    if (std::string_view(reinterpret_cast<const char*>(identityBytes), identityLength) != _identity)
        return "the driver or the shaders have changed";

    uint32_t count = 0;
    if (!reader.U32(count) || count > kMaxPrograms) return "the file is damaged";
    // Filled aside and moved over only after Done(), so a file that fails halfway leaves no
    // programs behind.
    std::map<std::string, ProgramBinary> programs;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0, length = 0;
        const uint8_t* name = nullptr;
        const uint8_t* bytes = nullptr;
        ProgramBinary binary;
        if (!reader.U32(nameLength) || !reader.Bytes(nameLength, name) || !reader.U32(binary.format) ||
            !reader.U32(length) || !reader.Bytes(length, bytes) || length == 0)
            return "the file is damaged";
        binary.bytes.assign(bytes, bytes + length);
        programs[std::string(reinterpret_cast<const char*>(name), nameLength)] = std::move(binary);
    }
    if (!reader.Done()) return "the file is damaged";
    _programs = std::move(programs);
    return {};
}

// The pointer leads into the map: Load ends its life, and a Store under the same name changes what
// it shows.
const ProgramBinary* ProgramBinaryCache::Find(const std::string& name) const {
    const auto it = _programs.find(name);
    return it == _programs.end() ? nullptr : &it->second;
}

void ProgramBinaryCache::Store(const std::string& name, ProgramBinary binary) {
    _programs[name] = std::move(binary);
    _changed = true;
}

// On failure `error` holds the reason and the cache still counts as changed.
bool ProgramBinaryCache::Save(std::string& error) {
    if (_file.empty()) {
        error = "no file to save the programs to";
        return false;
    }
    const std::vector<uint8_t> bytes = Encode(_identity, _programs);
    // The save folder may not exist yet on a first start.
    if (_file.has_parent_path()) {
        // Not reported here: the write below decides whether the save succeeded.
        std::error_code ignored;
        std::filesystem::create_directories(_file.parent_path(), ignored);
    }
    // The link itself is replaced, never followed: the cache is the program's own file.
    const std::string reason = WriteOutputFile(
        _file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, {.followLink = false});
    if (!reason.empty()) {
        error = "cannot write " + _file.string() + ": " + reason;
        return false;
    }
    _changed = false;
    return true;
}

}  // namespace engine
