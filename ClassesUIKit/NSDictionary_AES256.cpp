/*
 * Writing wraps the dictionary under "data", archives it, encrypts it with the configuration key
 * and stores it. Reading reverses those steps and accepts only a dictionary under "data". The URL
 * form fetches the bytes synchronously and hands them to dictionaryWithEncryptedData. Every
 * failure answers a null Value with a log line.
 */
#include "ClassesUIKit/NSDictionary_AES256.h"

#include <fstream>

#include "ClassesUIKit/NSData_AES256.h"
#include "ClassesUIKit/QuibSettings.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/net/Error.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace {

// Seconds for the request; 1 << 20 is 1,048,576 bytes of response.
constexpr double kFetchTimeout = 10;
constexpr std::size_t kFetchLimit = 1u << 20;

} // namespace

bool encryptToFile(const platform::Value& dictionary, const std::string& path, bool atomically) {
    platform::Value root = platform::Value::dictionary();
    root.set("data", dictionary);
    // The whole archive is encrypted in one piece, so a reader needs every byte before anything
    // decrypts.
    std::optional<platform::Bytes> cipher = AES256EncryptWithKey(
        platform::KeyedArchiver::archivedDataWithRootObject(root), QuibSettings::configurationKeyString());
    if (!cipher) return false;
    if (atomically) return platform::writeFileAtomically(path, *cipher);
    // Non-atomic: the file is truncated and rewritten in place, and the stream's state after the
    // write decides the answer.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(cipher->data()), static_cast<std::streamsize>(cipher->size()));
    return static_cast<bool>(out);
}

platform::Value dictionaryWithEncryptedData(const platform::Bytes& data) {
    std::optional<platform::Bytes> plain = AES256DecryptWithKey(data, QuibSettings::configurationKeyString());
    if (!plain) {
        platform::log("Encrypted configuration: the bytes do not decrypt with the key");
        // A default Value is the null the header promises.
        return {};
    }
    platform::Value root = platform::KeyedUnarchiver::unarchiveObjectWithData(*plain);
    const platform::Value& dictionary = root["data"];
    // Checked here, so callers get only a dictionary or null.
    if (!dictionary.isDictionary()) {
        platform::log("Encrypted configuration: no dictionary under \"data\"");
        return {};
    }
    return dictionary;
}

platform::Value dictionaryWithEncrpytedContentsAtUrl(const std::string& url) {
    platform::Ref<platform::URLRequest> request = platform::URLRequest::make(url, kFetchTimeout);
    request->setMaximumResponseLength(kFetchLimit);
    platform::Ref<platform::URLResponse> response;
    platform::Ref<platform::Error> error;
    std::optional<platform::Bytes> bytes =
        platform::URLConnection::sendSynchronousRequest(request.get(), &response, &error);
    // An error page is no file.
    if (!bytes || (response && response->statusCode() >= 400)) {
        platform::log("Encrypted configuration: nothing could be read from %s", url.c_str());
        return {};
    }
    return dictionaryWithEncryptedData(*bytes);
}
