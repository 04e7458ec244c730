#pragma once
// MD5 digests (RFC 1321), as the guarded key-value store needs them.
#include <string>
#include <string_view>

namespace engine {

/// The MD5 digest of the bytes of `data`, as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view data);

}  // namespace engine
