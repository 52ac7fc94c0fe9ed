/*
 * The key string becomes the AES-256 key, then the platform cipher runs; any failure answers none.
 */
#include "ClassesUIKit/NSData_AES256.h"

#include "platform/crypto/AES256.h"

std::optional<platform::Bytes> AES256EncryptWithKey(const platform::Bytes& data, std::string_view key) {
    return platform::aes256Encrypt(data, platform::aes256KeyFromString(key));
}

std::optional<platform::Bytes> AES256DecryptWithKey(const platform::Bytes& data, std::string_view key) {
    return platform::aes256Decrypt(data, platform::aes256KeyFromString(key));
}
