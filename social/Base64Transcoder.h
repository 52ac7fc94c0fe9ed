// Base64 of raw bytes into a caller's buffer, for the OAuth signature: the standard alphabet with "="
// padding, "\r\n" after every 72 characters, no terminating zero.
#pragma once

#include <cstddef>

// The output size for `inputLength` bytes, line breaks included.
std::size_t EstimateBas64EncodedDataSize(std::size_t inputLength);
// False, writing nothing, when `*ioOutputLength` is below the estimate; otherwise writes the estimate's
// number of bytes, stores it in `*ioOutputLength` and answers true.
bool Base64EncodeData(const void* input, std::size_t inputLength, char* output, std::size_t* ioOutputLength);
