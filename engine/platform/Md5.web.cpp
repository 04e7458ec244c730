#include "engine/platform/Md5.h"

#include <md5.h>

namespace engine {

// The browser build has no OpenSSL; libmd computes the same digest.
std::string Md5Hex(std::string_view data) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const uint8_t*>(data.data()), data.size());
    uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);

    static constexpr char Hex[] = "0123456789abcdef";
    std::string text(2 * MD5_DIGEST_LENGTH, '0');
    for (int i = 0; i < MD5_DIGEST_LENGTH; ++i) {
        text[2 * i] = Hex[digest[i] >> 4];
        text[2 * i + 1] = Hex[digest[i] & 0x0f];
    }
    return text;
}

}  // namespace engine
