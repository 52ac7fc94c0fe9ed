// HMAC-SHA1 with 64-byte blocks; a key longer than a block is replaced by its SHA-1 digest first.
#pragma once

#include <cstddef>

void hmac_sha1(const unsigned char* text, std::size_t textLength, const unsigned char* key,
               std::size_t keyLength, unsigned char digest[20]);
