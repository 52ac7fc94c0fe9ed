// Base64 decoding of the standard alphabet, for tile-map layer data and textures embedded in particle
// descriptions. Characters outside the alphabet (line breaks, indentation) are skipped; "=" ends the data.
//
// Errors: the input is never trusted. An incomplete last group is reported with one log line and counted
// as an error; every write stays inside the buffer the caller sized.
#pragma once

#include <cstddef>

// Decodes `inLength` characters of `in` into `out` (room for `outCapacity` bytes; `inLength` / 4 × 3 + 3
// always suffices) and stores the number of bytes written in `*outLength`. Answers the number of errors.
int _base64Decode(const unsigned char* in, unsigned int inLength, unsigned char* out,
                  unsigned int outCapacity, unsigned int* outLength);

// Decodes into a new buffer stored in `*out` (free it with `free`) and answers its length. On an error or
// a failed allocation `*out` is null and the answer 0. Valid empty input answers 0 with a buffer.
unsigned int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

// The capacity `base64Decode` allocates for `inLength` characters.
inline constexpr std::size_t base64DecodedCapacity(unsigned int inLength) {
    return std::size_t(inLength) / 4 * 3 + 3;
}
