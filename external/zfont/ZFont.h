// One loaded TrueType font at one point size. Its platform font (`cgFont`) is a platform::FontFace.
//
// Metrics are in points: font units times `ratio()` (point size / units per em), the vertical ones rounded
// outwards to whole points. Names come from the font's 'name' table, read on first use and kept; a font
// whose table is missing or malformed has empty names (logged once per name). Main thread.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/Font.h"

class ZFont : public platform::Object {
public:
    static platform::Ref<ZFont> fontWithCGFont(platform::FontFace* cgFont, float size);
    // The system font's face at its point size.
    static platform::Ref<ZFont> fontWithUIFont(const platform::Font* uiFont);

    // Refused: a font needs a platform font and a size.
    bool init();
    // False when `cgFont` is null.
    bool initWithCGFont(platform::FontFace* cgFont, float size);

    // The receiver itself when `fontSize` equals the point size, else a new font on the same platform font.
    platform::Ref<ZFont> fontWithSize(float fontSize);
    // The very same platform font at an equal point size.
    bool isEqual(const ZFont* other) const;

    platform::FontFace* cgFont() const { return cgFont_.get(); }
    float pointSize() const { return pointSize_; }
    float ratio() const { return ratio_; }
    float ascender() const;
    float descender() const;
    float leading() const;
    float xHeight() const;
    float capHeight() const;

    // The text module's font for this face and size, for measuring and drawing (made once, then kept).
    platform::Font* textFont();

    const std::string& familyName();
    const std::string& fontName();
    const std::string& postScriptName();

private:
    const std::string& nameFor(std::optional<std::string>& cache, uint16_t nameID);

    platform::Ref<platform::FontFace> cgFont_;
    float pointSize_ = 0;
    float ratio_ = 0;
    std::optional<std::string> familyName_, fontName_, postScriptName_;
    platform::Ref<platform::Font> textFont_;
};
