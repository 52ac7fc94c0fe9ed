// A TrueType font loaded from a file through FreeType: the platform font object behind `ZFont`.
//
// Errors: a file that cannot be read or is not a font answers null from the factories (with a log line).
// The object is immutable after creation; its metrics are in font units. Any thread may use it.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/foundation/Object.h"

class ZPlatformFont : public platform::Object {
public:
    ~ZPlatformFont() override;

    // `path` is a file path; the whole file is read into memory, so the file may go afterwards.
    static platform::Ref<ZPlatformFont> createWithFile(const std::string& path);
    // `sourceName` names the font's origin in log lines and descriptions.
    static platform::Ref<ZPlatformFont> createWithData(std::vector<uint8_t> data, std::string sourceName);

    const std::string& sourceName() const { return sourceName_; }
    int unitsPerEm() const { return unitsPerEm_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; } // negative below the baseline
    // From the OS/2 table when it carries them (version 2 and later), else the top of the 'H' and 'x'
    // glyph boxes.
    int capHeight() const { return capHeight_; }
    int xHeight() const { return xHeight_; }

    // A copy of the table with the given tag, or nothing when the font has none.
    std::optional<std::vector<uint8_t>> copyTable(uint32_t tag) const;
    static constexpr uint32_t tag(char a, char b, char c, char d) {
        return uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 |
               uint8_t(d);
    }

    // The FreeType face, for drawing. FreeType faces are not thread-safe: lock `faceMutex()` around use.
    FT_Face face() const { return face_; }
    std::mutex& faceMutex() const { return faceMutex_; }

private:
    ZPlatformFont() = default;
    int glyphTop(char32_t c) const;

    std::vector<uint8_t> data_;
    std::string sourceName_;
    FT_Face face_ = nullptr;
    mutable std::mutex faceMutex_;
    int unitsPerEm_ = 0, ascent_ = 0, descent_ = 0, capHeight_ = 0, xHeight_ = 0;
};
