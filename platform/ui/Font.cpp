/*
 * Turns font names into Font and FontFace objects backed by FreeType and cairo. A name is split
 * into a family plus bold and italic flags, and well-known family names are mapped to local
 * families through an alias table. fontconfig then picks a file, and the process-wide SystemFonts
 * caches faces by file and by description under its mutex. Each FontFace holds two FreeType faces
 * over one shared byte buffer: one it measures with under faceMutex_, and one handed to cairo for
 * drawing. A Font pairs a face with a point size and a scale from font units to points; an
 * optional lookup hook is asked before the system fonts.
 */
#include "platform/ui/Font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/ui/internal/CairoDrawing.h"

namespace platform {

namespace {

// One FreeType library for the platform's faces; creating and freeing faces takes its lock.
std::mutex& libraryMutex() {
    static std::mutex mutex;
    return mutex;
}

FT_Library freeType() {
    // Initialised once on first use, as a function-local static; a failure is logged once and
    // leaves null, which load treats as an unreadable font.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            log("Font: FreeType could not be initialised");
            return FT_Library(nullptr);
        }
        return l;
    }();
    return library;
}

// The face cairo draws with, and the bytes under it. Freed when cairo drops its last use of the face, which
// may be after the FontFace is gone (cairo keeps recently used fonts).
struct DrawingFace {
    // Shares the bytes with the FontFace because a FreeType memory face reads them in place, so
    // they must outlive the drawing face even when the FontFace goes first.
    std::shared_ptr<const std::vector<uint8_t>> data;
    FT_Face face = nullptr;
};

void doneFace(FT_Face face) {
    if (!face) return;
    // Creating and freeing faces of the one library never overlap; the same lock is taken around
    // FT_New_Memory_Face in load.
    std::lock_guard<std::mutex> lock(libraryMutex());
    FT_Done_Face(face);
}

void destroyDrawingFace(void* p) {
    // Registered as the cairo user-data destructor, so it runs when cairo releases the font face;
    // it frees the drawing FreeType face and drops this holder's share of the bytes.
    auto* drawing = static_cast<DrawingFace*>(p);
    doneFace(drawing->face);
    delete drawing;
}

// Only its address matters: it names the holder in the cairo face's user data.
const cairo_user_data_key_t drawingFaceKey{};

int glyphTop(FT_Face face, char32_t c) {
    FT_UInt index = FT_Get_Char_Index(face, c);
    // Glyph index 0 is the missing glyph, so a font without the character answers 0 rather than
    // the box's top; FT_LOAD_NO_SCALE keeps the metrics in font units, like the OS/2 heights this
    // stands in for.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return 0;
    return int(face->glyph->metrics.horiBearingY);
}

std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Lower case without spaces, dots, dashes or underscores: "Times New Roman" and "TimesNewRoman" agree.
std::string key(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '.' && c != '-' && c != '_')
            out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // Strictly longer, so a word that is nothing but a tail, such as "mt", is never stripped to
    // empty.
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct Alias {
    const char* family;
    bool bold;
};

const std::map<std::string, Alias>& aliases() {
    // Keys are already in key() form; the bold flag marks names that imply a bold weight.
    static const std::map<std::string, Alias> table = {
        // Sans serif faces.
        {"helvetica", {"Liberation Sans", false}},
        {"helveticaneue", {"Liberation Sans", false}},
        {"arial", {"Liberation Sans", false}},
        {"arialroundedmtbold", {"Liberation Sans", true}},
        {"arialrounded", {"Liberation Sans", true}},
        {"verdana", {"Liberation Sans", false}},
        {"tahoma", {"Liberation Sans", false}},
        {"trebuchetms", {"Liberation Sans", false}},
        {"trebuchet", {"Liberation Sans", false}},
        {"geneva", {"Liberation Sans", false}},
        {"lucidagrande", {"Liberation Sans", false}},
        {"gillsans", {"Liberation Sans", false}},
        {"futura", {"Liberation Sans", false}},
        {"optima", {"Liberation Sans", false}},
        {"system", {"Liberation Sans", false}},
        {"sansserif", {"Liberation Sans", false}},
        {"sans", {"Liberation Sans", false}},
        // The rounded marker face has no local twin; DejaVu Sans at least looks distinct from the labels.
        {"markerfelt", {"DejaVu Sans", false}},
        {"chalkboard", {"DejaVu Sans", false}},
        {"chalkboardse", {"DejaVu Sans", false}},
        // Monospaced faces.
        {"courier", {"Liberation Mono", false}},
        {"couriernew", {"Liberation Mono", false}},
        {"menlo", {"Liberation Mono", false}},
        {"monaco", {"Liberation Mono", false}},
        {"americantypewriter", {"Liberation Mono", false}},
        {"monospace", {"Liberation Mono", false}},
        // Serif faces.
        {"times", {"Liberation Serif", false}},
        {"timesnewroman", {"Liberation Serif", false}},
        {"georgia", {"Liberation Serif", false}},
        {"palatino", {"Liberation Serif", false}},
        {"baskerville", {"Liberation Serif", false}},
        {"hoeflertext", {"Liberation Serif", false}},
        {"didot", {"Liberation Serif", false}},
        {"cochin", {"Liberation Serif", false}},
        {"serif", {"Liberation Serif", false}},
    };
    return table;
}

// Strips the vendor tails of PostScript names: "ArialMT", "TimesNewRomanPSMT", "TimesNewRomanPS".
std::string stripVendor(std::string k) {
    // "psmt" is tried before "mt", else "timesnewromanpsmt" would lose only "mt" and keep "ps"; at
    // most one tail is removed.
    for (const char* tail : {"psmt", "mt", "ps"})
        if (endsWith(k, tail)) return k.substr(0, k.size() - std::string(tail).size());
    return k;
}

bool isAlias(const std::string& base) {
    std::string k = key(base);
    // A name is an alias with or without its vendor tail: "ArialMT" gives "arialmt", then "arial".
    return aliases().count(k) || aliases().count(stripVendor(k));
}

// Applies one style word ("Bold", "BoldOblique", "BoldMT", "Thin"); false when the word is not a style.
bool applyStyle(const std::string& text, FontDescription& d) {
    std::string word = stripVendor(key(text));
    // Nothing after the dash, as in "Arial-", is not a style.
    if (word.empty()) return false;
    static const std::set<std::string> plain = {"regular", "roman", "book",  "normal",     "medium",
                                                "thin",    "light", "plain", "ultralight", "condensed"};
    bool styled = false;
    // "semibold" and "demibold" come before "bold" so the whole word is erased; only the first
    // weight word found is removed.
    for (std::string bold : {"semibold", "demibold", "bold", "black", "heavy", "wide"}) {
        if (size_t at = word.find(bold); at != std::string::npos) {
            d.bold = styled = true;
            word.erase(at, bold.size());
            break;
        }
    }
    // E.g. "BoldOblique" loses "bold", then "oblique", leaving an empty word with both flags set.
    for (std::string slant : {"italic", "oblique"}) {
        if (size_t at = word.find(slant); at != std::string::npos) {
            d.italic = styled = true;
            word.erase(at, slant.size());
            break;
        }
    }
    // The leftover must be a plain word ("Thin", "Regular") or nothing; "BoldFoo" sets bold in `d`
    // yet answers false, which is why callers pass a scratch copy.
    return plain.count(word) || (styled && word.empty());
}

FontDescription resolveFamily(const std::string& base, FontDescription style) {
    std::string k = key(base);
    auto it = aliases().find(k);
    if (it == aliases().end()) it = aliases().find(stripVendor(k));
    if (it != aliases().end()) {
        style.family = it->second.family;
        // An alias can add bold (ArialRoundedMTBold) but never takes away a bold the style asked
        // for.
        style.bold = style.bold || it->second.bold;
    } else {
        // Unknown families go to fontconfig as written.
        style.family = base;
    }
    return style;
}

bool validSize(float pointSize) {
    // Rejects NaN and infinities as well as zero and negative sizes.
    return std::isfinite(pointSize) && pointSize > 0;
}

struct SystemFonts {
    std::mutex mutex;
    std::map<std::string, Ref<FontFace>> byFile;        // "path#index"
    std::map<std::string, Ref<FontFace>> byDescription; // "family|bold|italic"
    std::set<std::string> reportedNames;
    Font::LookupHook hook;
};

SystemFonts& systemFonts() {
    static SystemFonts* fonts = new SystemFonts; // never destroyed: fonts may be used during exit
    return *fonts;
}

// fontconfig keeps its configuration until told otherwise; letting it go at exit keeps leak checkers quiet.
// Faces already made do not need it.
void releaseFontconfig() {
    std::lock_guard<std::mutex> lock(systemFonts().mutex);
    // Taken under the fonts mutex so no lookup is inside fontconfig while it is finalised.
    FcFini();
}

// fontconfig's best file for a description; answers the face and whether its family is the one asked for.
Ref<FontFace> matchSystemFace(const FontDescription& d, bool& familyMatched) {
    // Its caller holds fonts.mutex, which covers both caches and the fontconfig calls here.
    SystemFonts& fonts = systemFonts();
    // E.g. "Liberation Sans" bold italic gives "liberationsans|bi", and plain gives
    // "liberationsans|".
    std::string descriptionKey = key(d.family) + (d.bold ? "|b" : "|") + (d.italic ? "i" : "");
    auto cached = fonts.byDescription.find(descriptionKey);
    if (cached != fonts.byDescription.end()) {
        familyMatched = true; // reported, if at all, when first matched
        return cached->second;
    }
    static std::once_flag atExit;
    // Registers the fontconfig release once, on the first lookup that reaches fontconfig.
    std::call_once(atExit, [] { std::atexit(releaseFontconfig); });
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(d.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, d.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, d.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration and default substitution fill in aliases and defaults, which fontconfig needs
    // before FcFontMatch.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    familyMatched = false;
    FcChar8* family = nullptr;
    // The match may be some other family; familyMatched is set when any of its family names equals
    // the request once case, spaces, dots, dashes and underscores are ignored.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (key(reinterpret_cast<const char*>(family)) == key(d.family)) familyMatched = true;
    // The path is copied out before the match pattern that owns the string is destroyed.
    std::string path = file ? reinterpret_cast<const char*>(file) : "";
    FcPatternDestroy(match);
    if (path.empty()) return nullptr;

    std::string fileKey = path + "#" + std::to_string(index);
    Ref<FontFace> face;
    // Descriptions that resolve to the same file and index share one FontFace, so the file is read
    // and parsed once.
    auto known = fonts.byFile.find(fileKey);
    if (known != fonts.byFile.end()) {
        face = known->second;
    } else {
        face = FontFace::faceWithFile(path, index);
        if (!face) return nullptr;
        fonts.byFile[fileKey] = face;
    }
    // Only a successful match is cached; a failure is tried again on the next lookup.
    fonts.byDescription[descriptionKey] = face;
    return face;
}

} // namespace

// ---- FontFace ----

Ref<FontFace> FontFace::faceWithFile(const std::string& path, int index) {
    std::optional<Bytes> data = readFile(path);
    if (!data) {
        log("Font: cannot read %s (missing, unreadable or not a regular file)", path.c_str());
        return nullptr;
    }
    return faceWithData(std::move(*data), path, index);
}

Ref<FontFace> FontFace::faceWithData(std::vector<uint8_t> data, std::string sourceName, int index) {
    auto face = adopt(new FontFace);
    // load refuses unreadable or non-scalable data, and the half-made face is then dropped.
    if (!face->load(std::move(data), std::move(sourceName), index)) return nullptr;
    return face;
}

bool FontFace::load(std::vector<uint8_t> bytes, std::string sourceName, int index) {
    sourceName_ = std::move(sourceName);
    data_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    // Two FreeType faces on the same bytes: cairo serialises its own use of the drawing face, but offers no
    // lock for anyone else, so measuring and table reads go through a face of our own under `faceMutex_`.
    FT_Face drawing = nullptr;
    FT_Error error = 0;
    {
        std::lock_guard<std::mutex> lock(libraryMutex());
        FT_Library library = freeType();
        // An empty buffer or a missing library is refused before FreeType sees it.
        if (!library || data_->empty()) {
            error = FT_Err_Invalid_Argument;
        } else {
            error = FT_New_Memory_Face(library, data_->data(), FT_Long(data_->size()), index, &face_);
            // The drawing face is made only after the measuring face succeeded.
            if (error == 0)
                error = FT_New_Memory_Face(library, data_->data(), FT_Long(data_->size()), index, &drawing);
        }
    }
    if (error != 0) {
        // If the measuring face was made but the drawing face was not, face_ is left for the
        // destructor to free.
        doneFace(drawing);
        log("Font: %s is not a font that can be read (error %d)", sourceName_.c_str(), int(error));
        return false;
    }
    FT_Face ft = face_;
    // units_per_EM divides every scale, so a zero is refused here.
    if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
        doneFace(drawing);
        log("Font: %s is not a scalable font", sourceName_.c_str());
        return false;
    }
    familyName_ = ft->family_name ? ft->family_name : "";
    styleName_ = ft->style_name ? ft->style_name : "";
    const char* psName = FT_Get_Postscript_Name(ft);
    postScriptName_ = psName ? psName : "";
    bold_ = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    italic_ = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    unitsPerEm_ = ft->units_per_EM;
    ascent_ = ft->ascender;
    descent_ = ft->descender;
    // FreeType's descender lies below the baseline and is negative, so ascent_ - descent_ is the
    // full extent; e.g. ascender 1854 and descender -434 give 2288, which beats a height of 2200.
    lineSpacing_ = std::max<int>(ft->height, ascent_ - descent_);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    bool os2Heights = os2 && os2->version != 0xFFFF && os2->version >= 2;
    // Older or absent OS/2 tables, or zero heights in them, fall back to measuring the tops of H
    // and x.
    capHeight_ = os2Heights && os2->sCapHeight > 0 ? os2->sCapHeight : glyphTop(ft, U'H');
    xHeight_ = os2Heights && os2->sxHeight > 0 ? os2->sxHeight : glyphTop(ft, U'x');

    auto* holder = new DrawingFace{data_, drawing};
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(drawing, 0);
    // The holder is attached so destroyDrawingFace runs when cairo frees the face, which may be
    // after this FontFace is gone.
    if (cairo_font_face_set_user_data(cairoFace, &drawingFaceKey, holder, destroyDrawingFace) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        // Attaching failed, so cairo will not call the destructor; it is called here by hand.
        destroyDrawingFace(holder);
        log("Font: %s cannot be used for drawing", sourceName_.c_str());
        return false;
    }
    nativeFace_ = asNative(cairoFace);
    return true;
}

cairo_font_face_t* cairoFace(const FontFace* face) {
    return asCairo(face->nativeFace());
}

FontFace::~FontFace() {
    // Drops this FontFace's reference to the cairo face; the drawing face and bytes stay until
    // cairo lets go of it.
    if (nativeFace_) cairo_font_face_destroy(cairoFace(this));
    doneFace(face_);
}

FontFace::Glyph FontFace::glyph(char32_t c) const {
    // faceMutex_ guards both the glyph cache and face_, whose single glyph slot every load
    // overwrites.
    std::lock_guard<std::mutex> lock(faceMutex_);
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    // A character the font lacks draws as its missing-glyph box, with that box's advance.
    Glyph g;
    g.index = FT_Get_Char_Index(face_, c);
    // The advance stays in font units; when the load fails, g keeps the advance Glyph starts with.
    if (FT_Load_Glyph(face_, g.index, FT_LOAD_NO_SCALE) == 0) g.advance = float(face_->glyph->advance.x);
    // Misses are cached too, so a missing character is looked up once.
    glyphs_.emplace(c, g);
    return g;
}

std::optional<std::vector<uint8_t>> FontFace::copyTable(uint32_t tag) const {
    std::lock_guard<std::mutex> lock(faceMutex_);
    if (!FT_IS_SFNT(face_)) return std::nullopt;
    FT_ULong length = 0;
    // A first call with no buffer only asks for the length; the second fills the buffer.
    if (FT_Load_Sfnt_Table(face_, tag, 0, nullptr, &length) != 0) return std::nullopt;
    std::vector<uint8_t> table(length);
    // A zero-length table is answered as an empty vector.
    if (length && FT_Load_Sfnt_Table(face_, tag, 0, table.data(), &length) != 0) return std::nullopt;
    return table;
}

// ---- names ----

FontDescription describeFontName(const std::string& name) {
    FontDescription style;
    std::string base = name;
    // "Helvetica-BoldOblique", "Arial-BoldMT", "MarkerFelt-Wide": the part after the dash is the style.
    size_t dash = name.find('-');
    // dash > 0 keeps a name that starts with a dash whole; when the tail is not a style, as in
    // "Foo-Bar", the whole name stays the base and no flag is kept.
    if (dash != std::string::npos && dash > 0) {
        FontDescription styled;
        if (applyStyle(name.substr(dash + 1), styled)) {
            base = name.substr(0, dash);
            style = styled;
        }
    }
    // "Arial Bold Italic", "DejaVu Sans Bold": trailing style words.
    while (!isAlias(base)) {
        size_t space = base.find_last_of(' ');
        // A leading space alone never empties the base.
        if (space == std::string::npos || space == 0) break;
        FontDescription word = style;
        if (!applyStyle(base.substr(space + 1), word)) break;
        style = word;
        base.erase(space);
    }
    return resolveFamily(base, style);
}

// ---- Font ----

void Font::setLookupHook(LookupHook hook) {
    SystemFonts& fonts = systemFonts();
    std::lock_guard<std::mutex> lock(fonts.mutex);
    fonts.hook = std::move(hook);
}

void Font::resetMatchedNames() {
    SystemFonts& fonts = systemFonts();
    std::lock_guard<std::mutex> lock(fonts.mutex);
    // The file cache stays, so faces already read are reused when names are matched again.
    fonts.byDescription.clear();
    fonts.reportedNames.clear();
}

Ref<Font> Font::fontWithName(const std::string& name, float pointSize) {
    LookupHook hook;
    {
        SystemFonts& fonts = systemFonts();
        std::lock_guard<std::mutex> lock(fonts.mutex);
        // The hook is copied out and called without the mutex held, so it may itself call Font
        // functions that take that mutex.
        hook = fonts.hook;
    }
    // A hook that answers null falls back to the system fonts; a bad size skips the hook and is
    // logged there.
    if (hook && validSize(pointSize))
        if (Ref<Font> font = hook(name, pointSize)) return font;
    return systemFontWithName(name, pointSize);
}

Ref<Font> Font::systemFontWithName(const std::string& name, float pointSize) {
    if (!validSize(pointSize)) {
        log("Font: no font \"%s\" of size %g", name.c_str(), double(pointSize));
        return nullptr;
    }
    FontDescription description = describeFontName(name);
    SystemFonts& fonts = systemFonts();
    Ref<FontFace> face;
    bool familyMatched = true;
    {
        std::lock_guard<std::mutex> lock(fonts.mutex);
        face = matchSystemFace(description, familyMatched);
        // Reported names are kept in lower case, so a missing "arial" and "ARIAL" warn once
        // between resets.
        if (face && !familyMatched && fonts.reportedNames.insert(lower(name)).second)
            log("Font: no font named \"%s\", using %s", name.c_str(), face->familyName().c_str());
    }
    if (!face) {
        log("Font: no font at all for \"%s\"", name.c_str());
        return nullptr;
    }
    // The requested name, not the matched family, becomes the font's name.
    return fontWithFace(face.get(), pointSize, name);
}

Ref<Font> Font::systemFontOfSize(float pointSize) {
    // Helvetica maps through the aliases to Liberation Sans; the "-Bold" and "-Oblique" tails set
    // bold and italic.
    return systemFontWithName("Helvetica", pointSize);
}
Ref<Font> Font::boldSystemFontOfSize(float pointSize) {
    return systemFontWithName("Helvetica-Bold", pointSize);
}
Ref<Font> Font::italicSystemFontOfSize(float pointSize) {
    return systemFontWithName("Helvetica-Oblique", pointSize);
}

Ref<Font> Font::fontWithFace(FontFace* face, float pointSize, std::string fontName) {
    if (!face || !validSize(pointSize)) {
        log("Font: no face or a bad size %g", double(pointSize));
        return nullptr;
    }
    auto font = adopt(new Font);
    font->face_.reset(face);
    // An empty name falls back to the face's family name.
    font->fontName_ = fontName.empty() ? face->familyName() : std::move(fontName);
    font->pointSize_ = pointSize;
    // Points per font unit: 12 points on a 2048-unit em gives 12 / 2048 ≈ 0.00586; load guarantees
    // unitsPerEm is not 0.
    font->scale_ = pointSize / float(face->unitsPerEm());
    return font;
}

Ref<Font> Font::fontWithSize(float pointSize) const {
    // The same size answers this very font; const_cast is needed to wrap a const this in a Ref.
    if (pointSize == pointSize_) return Ref<Font>(const_cast<Font*>(this));
    return fontWithFace(face_.get(), pointSize, fontName_);
}

bool Font::isEqual(const Font* other) const {
    // Equal only when both hold the very same face object at the same size; names are not
    // compared.
    return other && other->face_ == face_ && other->pointSize_ == pointSize_;
}

} // namespace platform
