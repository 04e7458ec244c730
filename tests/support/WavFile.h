#pragma once
// A hand-written 16-bit PCM WAV file, for tests that load sounds from disk.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace testing_support {

/// Writes `samples` (interleaved when `channels` > 1) as a 16-bit PCM WAV file.
inline void WriteWav(const std::filesystem::path& file, int channels, int rate,
                     const std::vector<int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

}  // namespace testing_support
