/*
 * Compares Md5Hex with known lowercase hex digests, for inputs from the empty string to a million
 * characters.
 */
#include "engine/platform/Md5.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(Md5Test, Rfc1321SuiteAndBinaryInput) {
    // Built one char at a time, because a string made from a C literal would end at the first NUL.
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += static_cast<char>(i);
    // The lengths also exercise padding: 62 bytes leave no room for it in one 64-byte block, and
    // 256 bytes fill four blocks exactly, so it needs a fifth.
    const std::vector<std::pair<std::string, std::string>> cases = {
        // The test suite of RFC 1321, appendix A.5.
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Every byte value, NUL included, and an input far longer than one block.
        {allBytes, "e2c865db4162bed963bfaa9ef6ac18f0"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    // The failure message shows at most 40 characters, to keep the million-character input out of
    // it.
    for (const auto& [input, digest] : cases)
        EXPECT_EQ(Md5Hex(input), digest) << input.substr(0, 40);
}

}  // namespace
}  // namespace engine
