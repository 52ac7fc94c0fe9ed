/*
 * Signs a text with HMAC-SHA1 under the given secret and returns the digest Base64-encoded.
 */
#include "social/OAHMAC_SHA1SignatureProvider.h"

#include "social/Base64Transcoder.h"
#include "social/HMAC_SHA1.h"

std::string OAHMAC_SHA1SignatureProvider::signClearText(const std::string& text,
                                                        const std::string& secret) const {
    unsigned char digest[20];
    hmac_sha1(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
              reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest);
    // The 20 digest bytes make 28 Base64 characters, which fit in 32; length goes in as the buffer
    // size and is read back as the encoded size.
    char encoded[32];
    std::size_t length = sizeof encoded;
    Base64EncodeData(digest, sizeof digest, encoded, &length);
    return std::string(encoded, length);
}
