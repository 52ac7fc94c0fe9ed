/*
 * Computes SHA-1 by the published standard. `SHA1Init` loads the starting state. `SHA1Update`
 * buffers bytes and feeds each full 64-byte block to `SHA1Transform`. `SHA1Final` pads the
 * message, appends the bit length and writes the digest. Calls must run in that order on one
 * context, and after `SHA1Final` the context is zeroed and must be initialised again before reuse.
 */
#include "social/SHA1.h"

#include <cstring>

namespace {

// Callers pass only 1, 5 or 30, so both shifts stay inside 1..31.
std::uint32_t rotl(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

} // namespace

void SHA1Transform(std::uint32_t state[5], const unsigned char buffer[64]) {
    std::uint32_t w[80];
    // Loads the block as sixteen big-endian words: the bytes 01 02 03 04 become 0x01020304.
    for (int i = 0; i < 16; ++i) {
        w[i] = std::uint32_t(buffer[4 * i]) << 24 | std::uint32_t(buffer[4 * i + 1]) << 16 |
               std::uint32_t(buffer[4 * i + 2]) << 8 | std::uint32_t(buffer[4 * i + 3]);
    }
    // Expands the schedule to 80 words, each made from four earlier ones and rotated left by one.
    for (int i = 16; i < 80; ++i) {
        w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    // Runs eighty steps in four bands of twenty, and each band has its own mixing function and
    // constant.
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    // The block's result is added into the running state, not stored over it, so every block
    // depends on all earlier ones.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    // Zeroes the schedule so the message-derived words do not stay on the stack.
    std::memset(w, 0, sizeof w);
}

// The starting words are the standard SHA-1 initial state, with the bit count and buffer cleared.
void SHA1Init(SHA1_CTX* context) {
    context->state[0] = 0x67452301;
    context->state[1] = 0xEFCDAB89;
    context->state[2] = 0x98BADCFE;
    context->state[3] = 0x10325476;
    context->state[4] = 0xC3D2E1F0;
    context->count[0] = context->count[1] = 0;
    std::memset(context->buffer, 0, sizeof context->buffer);
}

void SHA1Update(SHA1_CTX* context, const unsigned char* data, std::size_t length) {
    // Bytes already waiting in the buffer equal the bit count divided by 8, mod 64. For example,
    // 70 bytes hashed so far gives 6.
    std::size_t used = (context->count[0] >> 3) & 63;
    // The 64-bit bit count is rebuilt from its two halves, the new length is added, and it is
    // split back, so a carry moves into the high word.
    std::uint64_t bits =
        (std::uint64_t(context->count[1]) << 32 | context->count[0]) + std::uint64_t(length) * 8;
    context->count[0] = std::uint32_t(bits);
    context->count[1] = std::uint32_t(bits >> 32);
    std::size_t i = 0;
    // Continuing the example of 6 buffered bytes plus 100 new ones, the first 58 fill the buffer
    // and are hashed. The loop then skips, because 58+63 is not below 100. The last 42 bytes are
    // buffered at offset 0.
    if (used + length >= 64) {
        i = 64 - used;
        std::memcpy(context->buffer + used, data, i);
        SHA1Transform(context->state, context->buffer);
        for (; i + 63 < length; i += 64) {
            SHA1Transform(context->state, data + i);
        }
        used = 0;
    }
    if (length > i) {
        std::memcpy(context->buffer + used, data + i, length - i);
    }
}

// The length is taken before padding changes the count.
void SHA1Final(unsigned char digest[20], SHA1_CTX* context) {
    unsigned char length[8];
    for (int i = 0; i < 8; ++i) {
        // The eight length bytes are big-endian with the high count word first.
        std::uint32_t word = context->count[i < 4 ? 1 : 0];
        length[i] = static_cast<unsigned char>(word >> ((3 - (i & 3)) * 8));
    }
    const unsigned char pad = 0x80, zero = 0;
    SHA1Update(context, &pad, 1);
    // Zero bytes are added until the bit count is 448 mod 512, which leaves room for the 8 length
    // bytes. For a 3-byte message, that is 0x80 at byte 3, zeros up to byte 55, then the length,
    // making one 64-byte block.
    while ((context->count[0] & 511) != 448) {
        SHA1Update(context, &zero, 1);
    }
    SHA1Update(context, length, 8);
    for (int i = 0; i < 20; ++i) {
        digest[i] = static_cast<unsigned char>(context->state[i >> 2] >> ((3 - (i & 3)) * 8));
    }
    // Clears state, count and buffer so nothing from the message stays in the context.
    std::memset(context, 0, sizeof *context);
}
