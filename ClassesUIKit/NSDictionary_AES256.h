// Encrypted property-list files: a keyed archive of {"data": dictionary}, encrypted as a whole with the
// configuration key string (NSData_AES256.h).
//
// The files come from the network: a fetch that fails, bytes that do not decrypt or unarchive, or a
// "data" that is not a dictionary answer none, with a log line. Any thread; the fetch blocks the caller
// for up to 10 s and reads at most 1 MiB.
#pragma once

#include <string>

#include "platform/foundation/Value.h"

// Writes the encrypted archive of `dictionary` to `path`; answers whether it was written.
bool encryptToFile(const platform::Value& dictionary, const std::string& path, bool atomically);
// The dictionary of encrypted archive bytes; null when they are not one.
platform::Value dictionaryWithEncryptedData(const platform::Bytes& data);
// Fetches `url` (http or https) and reads it as above; null when it cannot (an HTTP error status too).
platform::Value dictionaryWithEncrpytedContentsAtUrl(const std::string& url);
