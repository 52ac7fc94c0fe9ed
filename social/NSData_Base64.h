// Base64 (the standard alphabet and "=" padding) with optional line breaks, for the Twitter client's Basic
// authorisation header. Decoding skips what is not Base64 and stops at the first "=": it never fails.
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

// `lineLength` 0: one line; otherwise "\n" after every group that brings the line to `lineLength` or more.
std::string base64EncodingWithLineLength(const platform::Bytes& data, unsigned lineLength);
platform::Bytes dataWithBase64EncodedString(std::string_view text);
inline platform::Bytes initWithBase64EncodedString(std::string_view text) {
    return dataWithBase64EncodedString(text);
}
