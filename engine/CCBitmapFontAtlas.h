// Bitmap-font labels: descriptions (".fnt" text files: glyph rectangles in one image, offsets, advances,
// line height and kerning pairs), the process-wide cache that shares them by file name, and the label that
// draws a string with one sprite per character.
//
// Errors: the file is never trusted. An unreadable file, a missing or second page, a page larger than the
// GL texture limit, a negative line height or a missing image name fail the load with a log line; glyphs
// with codes outside the table are skipped. Nothing here asserts on file content. A label whose
// description or image cannot be loaded is not made.
//
// Threads: main thread only (the cache is not locked).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <uthash.h>

#include "engine/CCProtocols.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"

// Size of the glyph table: codes 0 to 2047.
inline constexpr uint32_t kCCBitmapFontAtlasMaxChars = 2048;

// One glyph. Rectangle in pixels of the font image; offsets from the pen position, y downwards from the
// top of the line.
struct _bitmapFontDef {
    uint32_t charID = 0;
    CGRect rect;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t xAdvance = 0;
};

// Never read from the file; stays zero.
struct _bitmapFontPadding {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// One kerning pair: first character in the high 16 bits of the key, second in the low 16 bits.
struct _KerningHashElement {
    int32_t key;
    int32_t amount;
    UT_hash_handle hh;
};

class CCBitmapFontConfiguration : public platform::Object {
public:
    // Null when the file cannot be read or is rejected.
    static platform::Ref<CCBitmapFontConfiguration> configurationWithFNTFile(std::string_view fntFile);

    CCBitmapFontConfiguration();
    CCBitmapFontConfiguration(const CCBitmapFontConfiguration&) = delete;
    CCBitmapFontConfiguration& operator=(const CCBitmapFontConfiguration&) = delete;
    ~CCBitmapFontConfiguration() override;

    // Reads the file found for `fntFile` through the file utilities (the "@2x" variant preferred where the
    // content scale asks for it). Starts from an empty configuration each time; false when rejected.
    bool initWithFNTfile(std::string_view fntFile);

    // Indexed by character code, kCCBitmapFontAtlasMaxChars entries; undefined glyphs are all zero.
    const _bitmapFontDef* bitmapFontArray() const { return bitmapFontArray_; }
    // Line height in pixels.
    uint32_t commonHeight() const { return commonHeight_; }
    const _bitmapFontPadding& padding() const { return padding_; }
    // Full path of the font image.
    const std::string& atlasName() const { return atlasName_; }
    // Head of the kerning table; null without pairs. Owned by the configuration.
    const _KerningHashElement* kerningDictionary() const { return kerningDictionary_; }
    unsigned kerningCount() const;
    // The amount stored for the pair, 0 when there is none.
    int32_t kerningAmount(uint16_t first, uint16_t second) const;

    void purgeKerningDictionary();
    std::string description() const;

    // The kerning key of a pair, as the file's pairs are stored.
    static int32_t kerningKey(int64_t first, int64_t second);

private:
    bool parseConfigFile(std::string_view fntFile);
    bool parseCommonArguments(std::string_view line, std::string_view fntFile);
    bool parseImageFileName(std::string_view line, std::string_view fntFile);
    // False when the glyph's code is outside the table.
    bool parseCharacterDefinition(std::string_view line, _bitmapFontDef* charDef);
    void parseKerningEntry(std::string_view line);

    _bitmapFontDef bitmapFontArray_[kCCBitmapFontAtlasMaxChars];
    uint32_t commonHeight_ = 0;
    _bitmapFontPadding padding_;
    std::string atlasName_;
    _KerningHashElement* kerningDictionary_ = nullptr;
};

// The shared configuration for the file name exactly as given, parsed on first use. Null when the file is
// rejected; a rejected file is not cached, so a later call reads it again.
platform::Ref<CCBitmapFontConfiguration> FNTConfigLoadFile(std::string_view fntFile);
// Empties the cache. Labels keep their own configuration; the next load of a name parses the file again.
void FNTConfigRemoveCache();

class CCSprite;

// A label drawn from a bitmap font: one sprite per character of the string, all from the font's one image
// in a sprite batch node. Changing the text re-cuts and moves the sprites; sprites are reused by their
// place in the string and hidden, never removed, when the string gets shorter.
//
// Units: positions and sizes in pixels of the label's own space. Main thread only.
class CCBitmapFontAtlas : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    // Empties the shared description cache (the director calls it when it purges its caches).
    static void purgeCachedData();

    // Null when the description or its image cannot be loaded.
    static platform::Ref<CCBitmapFontAtlas> bitmapFontAtlasWithString(const std::string& string,
                                                                      std::string_view fntFile);
    bool initWithString(const std::string& string, std::string_view fntFile);

    // UTF-8; laid out by UTF-16 unit, so a sprite's tag is the unit's index in the string.
    void setString(const std::string& string) override;
    std::string string() const override { return string_; }
    // A null string is the empty one.
    void setCString(const char* string);
    // Lays the characters out again when the point changes.
    void setAnchorPoint(CGPoint anchorPoint) override;

    void setColor(ccColor3B color) override;
    ccColor3B color() const override { return color_; }
    void setOpacity(uint8_t opacity) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacityModifyRGB(bool modify) override;
    bool doesOpacityModifyRGB() const override { return opacityModifyRGB_; }

    int32_t kerningAmountForFirst(uint16_t first, uint16_t second) const;
    // Places a visible sprite for every character of the string and sets the content size.
    void createFontChars();

    // Shared with the cache and other labels of the same file.
    CCBitmapFontConfiguration* configuration() const { return configuration_.get(); }

private:
    bool opacityModifyRGB_ = false;
    ccColor3B color_ = ccWHITE;
    uint8_t opacity_ = 255;
    std::string string_;
    platform::Ref<CCBitmapFontConfiguration> configuration_;
};
