// Encrypted property lists come from the configuration host: any bytes, read as the encrypted file or as
// the archive inside one, must give a dictionary or none, never a crash.
#include <cstddef>
#include <cstdint>

#include "ClassesUIKit/NSData_AES256.h"
#include "ClassesUIKit/NSDictionary_AES256.h"
#include "ClassesUIKit/QuibSettings.h"
#include "platform/foundation/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    platform::Bytes bytes(data, data + size);
    (void)dictionaryWithEncryptedData(bytes);
    // The same bytes as the archive inside a file, so the fuzzer reaches the unarchiver past the cipher.
    if (std::optional<platform::Bytes> cipher =
            AES256EncryptWithKey(bytes, QuibSettings::configurationKeyString()))
        (void)dictionaryWithEncryptedData(*cipher);
    return 0;
}
