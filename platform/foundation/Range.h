// Ranges of indices: (location, length) pairs of unsigned integers, for characters (counted in UTF-16
// units) or for elements of a list.
#pragma once

#include <algorithm>
#include <cstddef>

namespace platform {

struct Range {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

inline Range makeRange(std::size_t location, std::size_t length) {
    return Range{location, length};
}
// One past the last index.
inline std::size_t maxRange(const Range& r) {
    return r.location + r.length;
}
inline bool locationInRange(std::size_t location, const Range& r) {
    return location >= r.location && location < maxRange(r);
}
// The overlap; an empty range at the later start when they do not overlap.
inline Range intersectionRange(const Range& a, const Range& b) {
    std::size_t start = std::max(a.location, b.location);
    std::size_t end = std::min(maxRange(a), maxRange(b));
    return Range{start, end > start ? end - start : 0};
}

} // namespace platform
