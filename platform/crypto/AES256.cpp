/*
 * Runs OpenSSL's AES-256-CBC cipher, with its default PKCS #7 padding, through one helper for both
 * directions. Decryption first rejects lengths that cannot be whole blocks.
 */
#include "platform/crypto/AES256.h"

#include <algorithm>
#include <memory>

#include <openssl/evp.h>

namespace platform {

namespace {

std::optional<Bytes> run(bool encrypt, const Bytes& input, const AES256Key& key, const AESBlock& iv) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    // Lengths go to OpenSSL as int, so inputs near INT32_MAX are refused before the padding block
    // could push the total past it.
    if (!ctx || input.size() > static_cast<std::size_t>(INT32_MAX - 32)) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds at most one 16-byte block: a 16-byte plaintext encrypts to 32 bytes, and the
    // buffer is then cut to written plus last.
    Bytes out(input.size() + 16);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // The final step checks the padding when decrypting.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

} // namespace

AES256Key aes256KeyFromString(std::string_view keyString) {
    AES256Key key{};
    // A 5-byte key string fills the first five bytes and the value-initialised rest stays zero.
    // Bytes past 32 are dropped.
    std::copy_n(keyString.begin(), std::min(keyString.size(), key.size()), key.begin());
    return key;
}

std::optional<Bytes> aes256Encrypt(const Bytes& plain, const AES256Key& key, const AESBlock& iv) {
    return run(true, plain, key, iv);
}

std::optional<Bytes> aes256Decrypt(const Bytes& cipher, const AES256Key& key, const AESBlock& iv) {
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    return run(false, cipher, key, iv);
}

} // namespace platform
