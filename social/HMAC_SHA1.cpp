/*
 * Computes HMAC-SHA1 as two SHA-1 passes: the inner pass hashes the key XOR ipad and then the
 * text, and the outer pass hashes the key XOR opad and then that inner digest.
 */
#include "social/HMAC_SHA1.h"

#include <cstring>

#include "social/SHA1.h"

void hmac_sha1(const unsigned char* text, std::size_t textLength, const unsigned char* key,
               std::size_t keyLength, unsigned char digest[20]) {
    unsigned char keyDigest[20];
    // A key longer than a block, say 100 bytes, becomes its 20-byte digest, while one of exactly
    // 64 bytes is used as it is.
    if (keyLength > 64) {
        SHA1_CTX context;
        SHA1Init(&context);
        SHA1Update(&context, key, keyLength);
        SHA1Final(keyDigest, &context);
        key = keyDigest;
        keyLength = 20;
    }
    // Zero-filled, so a shorter key is padded with zeros before the XOR, and an empty key gives
    // pads that are all 0x36 or 0x5c.
    unsigned char ipad[64] = {}, opad[64] = {};
    if (keyLength > 0) {
        std::memcpy(ipad, key, keyLength);
        std::memcpy(opad, key, keyLength);
    }
    for (int i = 0; i < 64; ++i) {
        ipad[i] ^= 0x36;
        opad[i] ^= 0x5c;
    }
    unsigned char inner[20];
    SHA1_CTX context;
    SHA1Init(&context);
    SHA1Update(&context, ipad, 64);
    SHA1Update(&context, text, textLength);
    SHA1Final(inner, &context);
    SHA1Init(&context);
    SHA1Update(&context, opad, 64);
    SHA1Update(&context, inner, 20);
    SHA1Final(digest, &context);
    // Clears the key-derived buffers before returning.
    std::memset(ipad, 0, sizeof ipad);
    std::memset(opad, 0, sizeof opad);
    std::memset(keyDigest, 0, sizeof keyDigest);
}
