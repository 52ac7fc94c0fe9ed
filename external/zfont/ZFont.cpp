/*
 * Wraps a platform font face at one point size; each metric scales the face's font-unit value by a
 * ratio fixed in initWithCGFont. The text module's font and the three names are built on first
 * request and kept in members, which initWithCGFont clears so a reinitialised font never answers
 * values of its former face or size. Names come from the face's 'name' table through ZNameTable.
 */
#include "external/zfont/ZFont.h"

#include <cmath>

#include "external/zfont/ZNameTable.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

namespace {
// The table tag 'name', its four characters packed big-endian into one 32-bit value.
constexpr uint32_t kNameTag = uint32_t('n') << 24 | uint32_t('a') << 16 | uint32_t('m') << 8 | uint32_t('e');
} // namespace

platform::Ref<ZFont> ZFont::fontWithCGFont(platform::FontFace* cgFont, float size) {
    auto font = platform::make<ZFont>();
    if (!font->initWithCGFont(cgFont, size)) return nullptr;
    return font;
}

platform::Ref<ZFont> ZFont::fontWithUIFont(const platform::Font* uiFont) {
    PLATFORM_ASSERT(uiFont != nullptr, "Invalid parameter not satisfying: %s", "uiFont != nil");
    return fontWithCGFont(uiFont->face(), uiFont->pointSize());
}

bool ZFont::init() {
    PLATFORM_ASSERT(false, "-init is not valid for ZFont");
    return false;
}

bool ZFont::initWithCGFont(platform::FontFace* cgFont, float size) {
    if (!cgFont) return false;
    cgFont_.reset(cgFont);
    pointSize_ = size;
    // Example: 12 points on a face of 2048 units per em gives a ratio of about 0.00586 points per
    // font unit.
    ratio_ = size / static_cast<float>(cgFont->unitsPerEm());
    familyName_.reset();
    fontName_.reset();
    postScriptName_.reset();
    textFont_ = nullptr;
    return true;
}

platform::Ref<ZFont> ZFont::fontWithSize(float fontSize) {
    PLATFORM_ASSERT(fontSize > 0.0f, "Invalid parameter not satisfying: %s", "fontSize > 0.0");
    // Same size: the receiver is shared instead of building an equal font.
    if (fontSize == pointSize_) return platform::Ref<ZFont>(this);
    return fontWithCGFont(cgFont_.get(), fontSize);
}

bool ZFont::isEqual(const ZFont* other) const {
    // Compares face identity, not content: two distinct face objects compare unequal even with the
    // same data.
    return other && other->cgFont_.get() == cgFont_.get() && other->pointSize_ == pointSize_;
}

float ZFont::ascender() const {
    return std::ceil(ratio_ * static_cast<float>(cgFont_->ascent()));
}
float ZFont::descender() const {
    return std::floor(ratio_ * static_cast<float>(cgFont_->descent()));
}
float ZFont::leading() const {
    // Example: at ratio 12/2048, an ascent of 1900 gives ceil(11.13) = 12 and a descent of -500
    // gives floor(-2.93) = -3, so leading is 15.
    return ascender() - descender();
}
float ZFont::xHeight() const {
    return std::ceil(ratio_ * static_cast<float>(cgFont_->xHeight()));
}
float ZFont::capHeight() const {
    return std::ceil(ratio_ * static_cast<float>(cgFont_->capHeight()));
}

platform::Font* ZFont::textFont() {
    if (!textFont_) textFont_ = platform::Font::fontWithFace(cgFont_.get(), pointSize_);
    return textFont_.get();
}

const std::string& ZFont::familyName() {
    return nameFor(familyName_, ZNameTable::kFamilyName);
}
const std::string& ZFont::fontName() {
    return nameFor(fontName_, ZNameTable::kFullName);
}
const std::string& ZFont::postScriptName() {
    return nameFor(postScriptName_, ZNameTable::kPostScriptName);
}

const std::string& ZFont::nameFor(std::optional<std::string>& cache, uint16_t nameID) {
    if (cache) return *cache;
    // The cache holds an empty string before the table is read, so a missing or failed name is
    // cached too and its log line appears only once.
    cache.emplace();
    const char* source = cgFont_->sourceName().c_str();
    auto table = cgFont_->copyTable(kNameTag);
    if (!table) {
        // A font file is input, not code: a missing table gives no names rather than an assertion.
        platform::log("ZFont: no 'name' table in font %s", source);
        return *cache;
    }
    ZNameTable::Result result = ZNameTable::copyEntryForID(table->data(), table->size(), nameID);
    switch (result.status) {
    case ZNameTable::Status::found:
        *cache = std::move(result.value);
        break;
    case ZNameTable::Status::notFound:
        break;
    case ZNameTable::Status::badVersion:
        platform::log("ZFont: name table for font %s has bad version number", source);
        break;
    case ZNameTable::Status::malformed:
        platform::log("ZFont: name table for font %s is malformed", source);
        break;
    }
    return *cache;
}
