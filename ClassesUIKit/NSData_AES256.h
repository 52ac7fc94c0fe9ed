// The encryption of the property-list files kept on the configuration host: AES-256 in CBC mode, an
// all-zero IV, PKCS #7 padding, the key string's UTF-8 bytes zero-extended to 32 bytes. Any thread.
#pragma once

#include <optional>
#include <string_view>

#include "platform/foundation/Value.h"

// None when the cipher fails (for decryption: not whole blocks, or padding that does not check).
std::optional<platform::Bytes> AES256EncryptWithKey(const platform::Bytes& data, std::string_view key);
std::optional<platform::Bytes> AES256DecryptWithKey(const platform::Bytes& data, std::string_view key);
