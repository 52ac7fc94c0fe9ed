/*
 * Holds a TrueType font read into memory and the FreeType face opened over it, with its size
 * metrics read once at creation. createWithFile reads the file and passes the bytes to
 * createWithData. createWithData opens the face under the process-wide library lock, refuses faces
 * that are not scalable sfnt fonts, and caches the em size, ascent, descent, cap height and x
 * height in font units. Later face queries, glyphTop and copyTable, take the per-font face lock.
 */
#include "external/zfont/ZPlatformFont.h"

#include <fstream>
#include <iterator>

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/foundation/Log.h"

namespace {

// One FreeType library for the process; creating and freeing faces goes through its lock.
std::mutex& libraryMutex() {
    static std::mutex mutex;
    return mutex;
}

FT_Library library() {
    // Initialised once under the static-local rule; a failed init is kept as null and never
    // retried, so every later createWithData fails.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            platform::log("ZPlatformFont: FreeType could not be initialised");
            return FT_Library(nullptr);
        }
        return l;
    }();
    return lib;
}

} // namespace

ZPlatformFont::~ZPlatformFont() {
    if (face_) {
        std::lock_guard<std::mutex> lock(libraryMutex());
        FT_Done_Face(face_);
    }
}

platform::Ref<ZPlatformFont> ZPlatformFont::createWithFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::log("ZPlatformFont: cannot read font file %s", path.c_str());
        return nullptr;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        platform::log("ZPlatformFont: cannot read font file %s", path.c_str());
        return nullptr;
    }
    return createWithData(std::move(data), path);
}

platform::Ref<ZPlatformFont> ZPlatformFont::createWithData(std::vector<uint8_t> data,
                                                           std::string sourceName) {
    auto font = platform::adopt(new ZPlatformFont);
    // Filled before the face is opened, because FreeType reads the font from this buffer for the
    // face's whole life; the buffer must not move or be freed while face_ exists.
    font->data_ = std::move(data);
    font->sourceName_ = std::move(sourceName);
    {
        std::lock_guard<std::mutex> lock(libraryMutex());
        FT_Library lib = library();
        if (!lib || font->data_.empty() ||
            FT_New_Memory_Face(lib, font->data_.data(), static_cast<FT_Long>(font->data_.size()), 0,
                               &font->face_) != 0) {
            // Cleared so the destructor does not pass FreeType a face it never finished opening.
            font->face_ = nullptr;
            platform::log("ZPlatformFont: %s is not a font FreeType can read", font->sourceName_.c_str());
            return nullptr;
        }
    }
    FT_Face face = font->face_;
    if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        platform::log("ZPlatformFont: %s is not a TrueType font", font->sourceName_.c_str());
        return nullptr;
    }
    font->unitsPerEm_ = face->units_per_EM;
    font->ascent_ = face->ascender;
    font->descent_ = face->descender;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // sCapHeight and sxHeight exist from OS/2 version 2 on, and 0xFFFF is refused along with lower
    // versions; a version 1 table takes the glyph fallbacks below.
    bool os2Heights = os2 && os2->version != 0xFFFF && os2->version >= 2;
    font->capHeight_ = os2Heights && os2->sCapHeight > 0 ? os2->sCapHeight : font->glyphTop(U'H');
    font->xHeight_ = os2Heights && os2->sxHeight > 0 ? os2->sxHeight : font->glyphTop(U'x');
    return font;
}

int ZPlatformFont::glyphTop(char32_t c) const {
    std::lock_guard<std::mutex> lock(faceMutex_);
    FT_UInt glyph = FT_Get_Char_Index(face_, c);
    // Unscaled and unhinted, so the box comes out in font units like the other metrics; a missing
    // character, a load failure or a non-outline glyph gives 0.
    if (glyph == 0 || FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return 0;
    if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return 0;
    FT_BBox box;
    FT_Outline_Get_CBox(&face_->glyph->outline, &box);
    return static_cast<int>(box.yMax);
}

std::optional<std::vector<uint8_t>> ZPlatformFont::copyTable(uint32_t tag) const {
    std::lock_guard<std::mutex> lock(faceMutex_);
    FT_ULong length = 0;
    // The first call passes no buffer and only asks for the length; the second fills the vector. A
    // table that is present with zero length gives an empty vector, not nothing.
    if (FT_Load_Sfnt_Table(face_, tag, 0, nullptr, &length) != 0) return std::nullopt;
    std::vector<uint8_t> table(length);
    if (length > 0 && FT_Load_Sfnt_Table(face_, tag, 0, table.data(), &length) != 0) return std::nullopt;
    return table;
}
