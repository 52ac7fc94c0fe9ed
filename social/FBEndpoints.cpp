/*
 * Keeps one process-wide endpoint value in a function-local static, read and replaced whole by
 * copy under a single mutex, so a reader never sees a half-written set.
 */
#include "social/FBEndpoints.h"

#include <mutex>

#include "platform/foundation/URL.h"

namespace {
std::mutex mutex;
FBEndpoints& endpoints() {
    static FBEndpoints value;
    return value;
}
} // namespace

FBEndpoints FBEndpoints::current() {
    std::lock_guard<std::mutex> lock(mutex);
    return endpoints();
}

void FBEndpoints::set(FBEndpoints value) {
    std::lock_guard<std::mutex> lock(mutex);
    endpoints() = std::move(value);
}

void FBEndpoints::reset() {
    set(FBEndpoints{});
}

std::string FBEndpoints::errorDomain() {
    // An unparsable REST URL gives an empty domain.
    auto url = platform::URL::make(current().restURL);
    return url ? url->host() : std::string();
}
