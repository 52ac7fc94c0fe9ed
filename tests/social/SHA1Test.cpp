/*
 * Checks the SHA-1 and HMAC-SHA1 routines against known digests and against OpenSSL's SHA1. Three
 * helpers hash or sign a string and print the 20-byte digest as lowercase hex. Contexts go through
 * SHA1Init, then one or more SHA1Update calls, then SHA1Final, and the tests rely on that order.
 */
#include "social/SHA1.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "social/HMAC_SHA1.h"

namespace sha1_test {

// Writes each byte as its high nibble and then its low nibble, so 0xab becomes "ab" and the output
// is twice the input length.
std::string hex(const unsigned char* bytes, std::size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string sha1Hex(const std::string& text) {
    SHA1_CTX context;
    SHA1Init(&context);
    SHA1Update(&context, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    unsigned char digest[20];
    SHA1Final(digest, &context);
    return hex(digest, 20);
}

std::string hmacHex(const std::string& key, const std::string& text) {
    unsigned char digest[20];
    hmac_sha1(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
              reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
    return hex(digest, 20);
}

TEST(SHA1Test, KnownDigests) {
    EXPECT_EQ(sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha1Hex(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(SHA1Test, PiecewiseUpdatesEqualOneUpdateAndFinalWipesTheContext) {
    const std::string text(200, 'x');
    SHA1_CTX context;
    SHA1Init(&context);
    std::size_t at = 0;
    // The cuts add up to 200 and end at offsets 1, 63, 64, 128 and 200, so updates stop just short
    // of, exactly on, and across the 64-byte block boundaries.
    for (std::size_t cut : {1u, 62u, 1u, 64u, 72u}) {
        SHA1Update(&context, reinterpret_cast<const unsigned char*>(text.data()) + at, cut);
        at += cut;
    }
    unsigned char digest[20];
    SHA1Final(digest, &context);
    EXPECT_EQ(hex(digest, 20), sha1Hex(text));
    const SHA1_CTX zero = {};
    // SHA1Final must leave the whole context zeroed.
    EXPECT_EQ(std::memcmp(&context, &zero, sizeof context), 0);
}

TEST(SHA1Test, RandomInputsEqualTheOracle) {
    // The fixed seed makes every run check the same 1000 inputs, with lengths from 0 to 299 bytes.
    std::mt19937 random(45);
    for (int i = 0; i < 1000; ++i) {
        std::vector<unsigned char> data(random() % 300);
        for (auto& byte : data) {
            byte = static_cast<unsigned char>(random());
        }
        SHA1_CTX context;
        SHA1Init(&context);
        SHA1Update(&context, data.data(), data.size());
        unsigned char mine[20], theirs[20];
        SHA1Final(mine, &context);
        SHA1(data.data(), data.size(), theirs);
        ASSERT_EQ(hex(mine, 20), hex(theirs, 20)) << "length " << data.size();
    }
}

// Known-answer cases, including 80-byte keys that are longer than the 64-byte block.
TEST(HMACSHA1Test, RFC2202Cases) {
    struct Case {
        std::string key, text, digest;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hmacHex(c.key, c.text), c.digest) << c.text;
    }
}

// A 65-byte key signs exactly as its 20-byte SHA-1 digest would. A 64-byte key is used as it is,
// so its result differs.
TEST(HMACSHA1Test, AKeyLongerThanABlockSignsAsItsDigest) {
    const std::string key(65, 'k');
    unsigned char keyDigest[20];
    SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), keyDigest);
    EXPECT_EQ(hmacHex(key, "message"),
              hmacHex(std::string(reinterpret_cast<char*>(keyDigest), 20), "message"));
    EXPECT_NE(hmacHex(std::string(64, 'k'), "message"), hmacHex(key, "message"));
}

} // namespace sha1_test
