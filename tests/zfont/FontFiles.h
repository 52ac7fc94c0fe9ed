// Font fixtures for the font library's tests: the system's DejaVu Sans and Liberation Sans, and copies with
// one of their tables changed in place.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fontfiles {

inline const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* const kLiberationSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

inline std::vector<uint8_t> read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline uint32_t read32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

// Offset of the table's directory entry (tag, checksum, offset, length), or 0 when absent.
inline size_t directoryEntry(const std::vector<uint8_t>& font, const char* tag) {
    size_t tables = size_t(font[4]) << 8 | font[5];
    for (size_t i = 0; i < tables; ++i) {
        size_t entry = 12 + 16 * i;
        if (std::memcmp(&font[entry], tag, 4) == 0) return entry;
    }
    return 0;
}

// Offset of the table's data in the file, or 0 when absent.
inline size_t tableOffset(const std::vector<uint8_t>& font, const char* tag) {
    size_t entry = directoryEntry(font, tag);
    return entry ? read32(font, entry + 8) : 0;
}

inline void put16(std::vector<uint8_t>& d, size_t at, unsigned v) {
    d[at] = uint8_t(v >> 8);
    d[at + 1] = uint8_t(v);
}

} // namespace fontfiles
