/*
 * Hashes the bytes through OpenSSL's EVP interface and spells the digest in hexadecimal, throwing
 * if a step fails.
 */
#include "engine/platform/Md5.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace engine {

std::string Md5Hex(std::string_view data) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A null context stops the chain before its first use, and unique_ptr frees a real one on the
    // throw too.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw std::runtime_error("MD5 is not available from OpenSSL");

    static constexpr char Hex[] = "0123456789abcdef";
    std::string text(2 * length, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: byte 0x4f becomes "4f".
        text[2 * i] = Hex[digest[i] >> 4];
        text[2 * i + 1] = Hex[digest[i] & 0x0f];
    }
    return text;
}

}  // namespace engine
