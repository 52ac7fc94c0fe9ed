#include "social/NSData_Base64.h"

#include "platform/foundation/Base64.h"

std::string base64EncodingWithLineLength(const platform::Bytes& data, unsigned lineLength) {
    return platform::base64Encode(data, lineLength, "\n");
}

platform::Bytes dataWithBase64EncodedString(std::string_view text) {
    // An unfinished last group is dropped: this reader never fails.
    return platform::base64Decode(text).bytes;
}
