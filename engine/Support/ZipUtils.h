// Inflation of zlib or gzip data (the header is detected), for tile-map layer data and textures embedded in
// particle descriptions.
//
// Errors: the input is never trusted. Corrupt data, a stream cut before its end and output past
// kInflateMemoryLimit are data errors with one log line each; nothing is answered for them.
#pragma once

// The output buffer starts at 256 KiB and doubles; no stream may inflate to more than this.
inline constexpr unsigned int kInflateMemoryLimit = 64u * 1024 * 1024;

// Inflates `inLength` bytes of `in` into a new buffer stored in `*out` with its length in `*outLength`.
// Answers the zlib status: 0 (Z_OK) on success, otherwise an error (Z_DATA_ERROR for corrupt, cut or
// oversized data, Z_MEM_ERROR when memory runs out); after an error `*out` may still hold a buffer.
int inflateMemory_(const unsigned char* in, unsigned int inLength, unsigned char** out,
                   unsigned int* outLength);

// Inflates into a new buffer stored in `*out` (free it with `free`) and answers its length. On any error,
// or an empty result, `*out` is null and the answer 0.
unsigned int inflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);
