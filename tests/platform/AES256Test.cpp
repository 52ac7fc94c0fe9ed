/*
 * Tests the AES-256 CBC helpers: the published vector check, padded ciphertext sizes, round trips
 * around the 16-byte block, rejection of damaged or foreign ciphertext, and how a key is built
 * from a string. The shared key, IV and texts are decoded once from hex by the two helpers.
 */
#include "platform/crypto/AES256.h"

#include <string>

#include <gtest/gtest.h>

namespace aes256_test {

using namespace platform;

// Reads two hex digits per byte; an odd trailing digit is dropped, so "abc" gives the single byte
// 0xab.
Bytes fromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The array starts zeroed and takes the decoded bytes from the front, so the hex must decode to no
// more than the array's size.
template <class Array> Array arrayFromHex(const std::string& hex) {
    Bytes b = fromHex(hex);
    Array a{};
    std::copy(b.begin(), b.end(), a.begin());
    return a;
}

// CBC-AES256 example vectors (four blocks, no padding in the published ciphertext).
const AES256Key kKey =
    arrayFromHex<AES256Key>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const AESBlock kIV = arrayFromHex<AESBlock>("000102030405060708090a0b0c0d0e0f");
const Bytes kPlain = fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                             "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes kCipher = fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                              "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

TEST(AES256Test, PublishedCBCVectorsWithAPaddingBlock) {
    std::optional<Bytes> cipher = aes256Encrypt(kPlain, kKey, kIV);
    ASSERT_TRUE(cipher);
    // A whole-block input gains one full block of padding after the published ciphertext.
    ASSERT_EQ(cipher->size(), kCipher.size() + 16);
    EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 64), kCipher);

    Bytes published = kCipher;
    // The published ciphertext has no padding, so the encryptor's final block is appended to let
    // decryption find valid padding.
    published.insert(published.end(), cipher->end() - 16, cipher->end());
    EXPECT_EQ(aes256Decrypt(published, kKey, kIV), kPlain);
}

TEST(AES256Test, RoundTripsAroundTheBlockSize) {
    const AES256Key key = aes256KeyFromString("com.example.");
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 32u}) {
        Bytes plain(n);
        for (std::size_t i = 0; i < n; ++i)
            plain[i] = static_cast<std::uint8_t>(i * 7 + 1);
        std::optional<Bytes> cipher = aes256Encrypt(plain, key);
        ASSERT_TRUE(cipher) << n;
        // Padding always adds 1 to 16 bytes: n = 0 or 15 gives 16, while n = 16 or 17 gives 32.
        EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(aes256Decrypt(*cipher, key), plain) << n;
    }
}

TEST(AES256Test, DamagedOrForeignCiphertextAnswersNothing) {
    const AES256Key key = aes256KeyFromString("com.example.");
    Bytes cipher = *aes256Encrypt(Bytes(20, 0x41), key);
    EXPECT_FALSE(aes256Decrypt(Bytes(cipher.begin(), cipher.end() - 1), key)) << "truncated";
    // 20 plaintext bytes encrypt to 32; dropping the last block leaves one block of plaintext and
    // no padding to check.
    EXPECT_FALSE(aes256Decrypt(Bytes(cipher.begin(), cipher.end() - 16), key)) << "a block short";
    EXPECT_FALSE(aes256Decrypt({}, key)) << "empty";
    // Decrypting with another key leaves garbage padding behind (1 in 256 chance of a lucky 0x01;
    // this fixed key and text do not hit it).
    EXPECT_FALSE(aes256Decrypt(cipher, aes256KeyFromString("org.example.")));
}

TEST(AES256Test, KeyStringIsItsBytesZeroExtended) {
    AES256Key key = aes256KeyFromString("abc");
    EXPECT_EQ(key[0], 'a');
    EXPECT_EQ(key[2], 'c');
    EXPECT_EQ(key[3], 0);
    EXPECT_EQ(key[31], 0);
    // Even a 40-character string still reaches the last of the 32 key bytes.
    AES256Key longKey = aes256KeyFromString(std::string(40, 'x'));
    EXPECT_EQ(longKey[31], 'x');
}

} // namespace aes256_test
