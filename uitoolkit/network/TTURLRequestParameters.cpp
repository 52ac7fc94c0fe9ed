/*
 * Stores form fields in a vector searched linearly by exact key. Setting an existing key replaces
 * its value in place, and a new key is appended.
 */
#include "uitoolkit/network/TTURLRequestParameters.h"

#include "platform/foundation/Exception.h"

void TTURLRequestParameters::setObject(platform::Image* image, const std::string& key) {
    // A null image is refused by assertion rather than stored as an empty value.
    PLATFORM_ASSERT(image, "A form field needs an image.");
    set(key, Value(platform::Ref<platform::Image>(image)));
}

void TTURLRequestParameters::set(const std::string& key, Value value) {
    for (Entry& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

void TTURLRequestParameters::removeObjectForKey(const std::string& key) {
    // Entries change only through set, which never adds a second entry under the same key, so at
    // most one entry is erased.
    std::erase_if(entries_, [&](const Entry& entry) { return entry.first == key; });
}

const TTURLRequestParameters::Value* TTURLRequestParameters::objectForKey(const std::string& key) const {
    for (const Entry& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}
