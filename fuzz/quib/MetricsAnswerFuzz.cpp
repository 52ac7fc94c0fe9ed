// A metrics server's answer is untrusted: any bytes must be judged and their closed sessions applied
// without a crash, and without deleting anything but a session folder directly under the store's root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <tinyxml.h>

#include "ClassesUIKit/LoadString.h"
#include "ClassesUIKit/MetricsUploads.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace {

struct Store {
    std::string base, root, outside;
    Store() {
        char pattern[] = "/tmp/metrics-answer-XXXXXX";
        base = mkdtemp(pattern) ? pattern : "/tmp";
        root = base + "/root";
        outside = base + "/outside";
    }
    ~Store() { platform::removeItem(base); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Store store;
    platform::LogCapture quiet;
    platform::createDirectory(store.root + "/00000000-0000-4000-8000-000000000000");
    platform::createDirectory(store.outside);
    platform::Bytes bytes(data, data + size);
    (void)metrics::IsAcceptedAnswer(bytes);
    std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument answer;
    if (LoadString(answer, text.c_str())) metrics::DeleteClosedSessions(answer, store.root, "fuzz");
    if (!platform::isDirectory(store.outside) || !platform::isDirectory(store.root)) std::abort();
    return 0;
}
