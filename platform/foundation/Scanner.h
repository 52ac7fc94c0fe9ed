// A scanner over a string, counting positions in UTF-16 units (the platform's string scanner, as far as
// the system uses it). It skips nothing on its own: white space is scanned like any other character.
// One thread at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"

namespace platform {

class Scanner : public Object {
public:
    explicit Scanner(std::string_view text = {});
    static Ref<Scanner> scannerWithString(std::string_view text);

    std::string string() const;
    std::size_t scanLocation() const { return location_; }
    // Clipped to the end.
    void setScanLocation(std::size_t location) {
        location_ = location < units_.size() ? location : units_.size();
    }
    bool isAtEnd() const { return location_ >= units_.size(); }

    // The unit at the scan position, or 0 at the end; not consumed.
    char16_t currentUnit() const { return isAtEnd() ? 0 : units_[location_]; }
    // Consumes `text` when the rest begins with it.
    bool scanString(std::string_view text, std::string* into);
    // The longest run of units in `set` (false when empty).
    bool scanCharactersFromSet(std::u16string_view set, std::string* into);
    // Units up to the first one in `set` or the end (false when none).
    bool scanUpToCharactersFromSet(std::u16string_view set, std::string* into);
    // Units up to the first occurrence of `text`, or to the end when it does not occur (false when none).
    bool scanUpToString(std::string_view text, std::string* into);

    // The units from `from` (at most the length) to `to` (clipped to the end) as UTF-8.
    std::string substring(std::size_t from, std::size_t to) const;

private:
    std::u16string units_;
    std::size_t location_ = 0;
};

} // namespace platform
