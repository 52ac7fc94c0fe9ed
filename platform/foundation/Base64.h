// The one Base64 codec (the standard alphabet with "=" padding), for every encoder and decoder of the
// system: authorisation headers, mail attachments, OAuth signatures, embedded textures and tile data.
// Any thread; nothing here keeps state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

// `lineLength` 0 writes one line. Otherwise `lineEnding` follows every group of four characters that brings
// the line to `lineLength` or more, so a length that is a multiple of four breaks at exactly that length and
// a full last line is ended too; a shorter last line is not.
std::string base64Encode(const void* data, std::size_t size, std::size_t lineLength = 0,
                         std::string_view lineEnding = "\r\n");
inline std::string base64Encode(std::string_view bytes, std::size_t lineLength = 0,
                                std::string_view lineEnding = "\r\n") {
    return base64Encode(bytes.data(), bytes.size(), lineLength, lineEnding);
}
inline std::string base64Encode(const Bytes& bytes, std::size_t lineLength = 0,
                                std::string_view lineEnding = "\r\n") {
    return base64Encode(bytes.data(), bytes.size(), lineLength, lineEnding);
}

// The length `base64Encode` answers for `size` bytes.
std::size_t base64EncodedLength(std::size_t size, std::size_t lineLength = 0,
                                std::size_t lineEndingLength = 2);

struct Base64Decoding {
    // Every whole group, plus the one or two bytes of a group ended by "=".
    Bytes bytes;
    // Characters of a last group that gave no bytes: 0, or 1..3 when the text ran out (or, for 1, met "=")
    // before the group was whole.
    int leftover = 0;
    // The text ended at an "=" (whatever followed it was not read).
    bool padded = false;
    // True when no character was left over.
    bool complete() const { return leftover == 0; }
};

// Characters outside the alphabet (line breaks, indentation) are skipped; the first "=" ends the text.
Base64Decoding base64Decode(std::string_view text);

} // namespace platform
