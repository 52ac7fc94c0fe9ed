// Fonts: a FontFace is one loaded font file (FreeType, drawn by the platform's drawing backend); a Font is a
// face at a point size with its metrics in points. System fonts are found by name through fontconfig, with
// the platform's usual names mapped onto the installed families (Helvetica and Arial to Liberation Sans,
// Courier to Liberation Mono, Times and Georgia to Liberation Serif, Marker Felt to DejaVu Sans; "-Bold",
// "-Italic", "-Oblique", "-BoldMT", ... suffixes choose the style).
//
// Error model: a font file that cannot be read or parsed answers null from FontFace's factories with a
// log line starting "Font:". A system font name never fails: an unknown family falls back to fontconfig's
// choice, logged once per name. A point size that is not above 0 (or not finite) answers null with a log
// line. Nothing throws.
//
// Threads: faces and fonts are immutable (their glyph caches are locked), so any thread may measure and
// draw with them; the lookup hook is read under a lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Object.h"

struct FT_FaceRec_;

namespace platform {

// The drawing backend's face, opaque outside the platform's sources.
struct NativeFontFace;

class FontFace : public Object {
public:
    // Reads the file into memory; a TrueType collection takes `index` to pick its face.
    static Ref<FontFace> faceWithFile(const std::string& path, int index = 0);
    // `sourceName` names the font in log lines.
    static Ref<FontFace> faceWithData(std::vector<uint8_t> data, std::string sourceName, int index = 0);
    ~FontFace() override;

    const std::string& familyName() const { return familyName_; }
    const std::string& styleName() const { return styleName_; }
    const std::string& postScriptName() const { return postScriptName_; }
    const std::string& sourceName() const { return sourceName_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }

    // Font units. `descent` is negative (below the baseline); `lineSpacing` is ascent - descent + line gap.
    int unitsPerEm() const { return unitsPerEm_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int lineSpacing() const { return lineSpacing_; }
    // From the OS/2 table when it has them, else the tops of the 'H' and 'x' glyphs.
    int capHeight() const { return capHeight_; }
    int xHeight() const { return xHeight_; }

    struct Glyph {
        uint32_t index = 0; // 0: the font has no glyph for the character
        float advance = 0;  // font units, unhinted
    };
    Glyph glyph(char32_t c) const;

    // A copy of the sfnt table with the given tag ('name', 'OS/2', ...), or nothing when there is none.
    std::optional<std::vector<uint8_t>> copyTable(uint32_t tag) const;
    // The drawing backend's face, for the platform's drawing code; borrowed, valid while the face lives.
    NativeFontFace* nativeFace() const { return nativeFace_; }

private:
    FontFace() = default;
    bool load(std::vector<uint8_t> data, std::string sourceName, int index);

    std::string familyName_, styleName_, postScriptName_, sourceName_;
    bool bold_ = false, italic_ = false;
    int unitsPerEm_ = 0, ascent_ = 0, descent_ = 0, lineSpacing_ = 0, capHeight_ = 0, xHeight_ = 0;
    std::shared_ptr<const std::vector<uint8_t>> data_;
    FT_FaceRec_* face_ = nullptr; // for measuring and tables, under faceMutex_
    NativeFontFace* nativeFace_ = nullptr;
    mutable std::mutex faceMutex_;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
};

// What a font name stands for on this system.
struct FontDescription {
    std::string family; // as asked of fontconfig
    bool bold = false;
    bool italic = false;
    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};
FontDescription describeFontName(const std::string& name);

class Font : public Object {
public:
    // Answers a font for a name before the system does (a registry of the application's own fonts), or
    // null for "no such font". Called on whichever thread asks for the font.
    using LookupHook = std::function<Ref<Font>(const std::string& name, float pointSize)>;
    // An empty hook restores the default, which knows no fonts.
    static void setLookupHook(LookupHook hook);
    // Tests: forgets which names were matched to system faces, so the next ask for an unknown name logs
    // again (otherwise each is logged once per process). Faces already made are kept and shared.
    static void resetMatchedNames();

    // The hook's font when it has one, else the system's.
    static Ref<Font> fontWithName(const std::string& name, float pointSize);
    static Ref<Font> systemFontWithName(const std::string& name, float pointSize);
    static Ref<Font> systemFontOfSize(float pointSize);
    static Ref<Font> boldSystemFontOfSize(float pointSize);
    static Ref<Font> italicSystemFontOfSize(float pointSize);
    static float systemFontSize() { return 14; }
    static float smallSystemFontSize() { return 12; }
    static float labelFontSize() { return 17; }
    static float buttonFontSize() { return 18; }
    // `fontName` defaults to the face's family name.
    static Ref<Font> fontWithFace(FontFace* face, float pointSize, std::string fontName = {});

    // The same face at another size; the receiver itself when the size is equal.
    Ref<Font> fontWithSize(float pointSize) const;
    bool isEqual(const Font* other) const;

    // The name the font was asked for by ("Helvetica-Bold"); the family is what it resolved to.
    const std::string& fontName() const { return fontName_; }
    const std::string& familyName() const { return face_->familyName(); }
    float pointSize() const { return pointSize_; }
    FontFace* face() const { return face_.get(); }

    // Points. `descender` is negative; `lineHeight` is the distance between baselines.
    float ascender() const { return face_->ascent() * scale_; }
    float descender() const { return face_->descent() * scale_; }
    float lineHeight() const { return face_->lineSpacing() * scale_; }
    float leading() const { return lineHeight(); }
    // The height one line of text takes (the toolkit's measure): the distance between baselines.
    float ttLineHeight() const { return lineHeight(); }
    float capHeight() const { return face_->capHeight() * scale_; }
    float xHeight() const { return face_->xHeight() * scale_; }
    // Points per font unit.
    float unitScale() const { return scale_; }

private:
    Font() = default;

    Ref<FontFace> face_;
    std::string fontName_;
    float pointSize_ = 0;
    float scale_ = 0;
};

} // namespace platform
