// SHA-1 over a small context that any thread may own; the OAuth signer's digest.
#pragma once

#include <cstddef>
#include <cstdint>

struct SHA1_CTX {
    std::uint32_t state[5];
    std::uint32_t count[2]; // message length in bits: low word, high word
    unsigned char buffer[64];
};

void SHA1Init(SHA1_CTX* context);
void SHA1Update(SHA1_CTX* context, const unsigned char* data, std::size_t length);
// Writes the 20-byte digest and wipes the context.
void SHA1Final(unsigned char digest[20], SHA1_CTX* context);
// One 64-byte block into the five state words.
void SHA1Transform(std::uint32_t state[5], const unsigned char buffer[64]);
