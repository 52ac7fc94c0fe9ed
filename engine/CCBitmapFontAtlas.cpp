/*
 * Reads a bitmap-font text description into a fixed table of glyph definitions plus a kerning
 * hash, caches these configurations by file name, and lays out a label's characters as sprites of
 * one batch node. parseConfigFile splits the file into lines and routes each one by its leading
 * words to a parser; the numbers come from fieldsOf and leadingInteger, which read fields by
 * position. Labels obtain configurations through FNTConfigLoadFile, so a description is parsed
 * once until the cache is purged. A label keeps one child sprite per non-newline UTF-16 unit,
 * tagged with its index, and createFontChars reuses, repositions and recolours them whenever the
 * string or the anchor changes.
 */
#include "engine/CCBitmapFontAtlas.h"

#include <algorithm>
#include <cinttypes>
#include <unordered_map>
#include <vector>

#include "engine/CCConfiguration.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSprite.h"
#include "engine/Support/CGPointExtension.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

namespace {

// A line cut at every "="; only the order of the fields matters, never the keys.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    // Example: "char id=65 x=2" gives "char id", "65 x" and "2"; field k is the text after the
    // k-th "=", so leadingInteger reads 65 from field 1 and stops at the space.
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t equals = line.find('=', start);
        if (equals == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, equals - start));
        start = equals + 1;
    }
}

// The integer at the start of the text: blanks skipped, optional sign, decimal digits; 0 without digits.
// Saturates far outside the 32-bit range so hostile numbers stay comparable.
int64_t leadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\v' ||
                               text[i] == '\f' || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Digits stop accumulating once the value reaches 2^40, so the value stays below 2^44, far
    // from the int64 limit yet beyond any int32 value.
    constexpr int64_t limit = int64_t(1) << 40;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < limit) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

int64_t field(const std::vector<std::string_view>& fields, size_t k) {
    // A missing field reads as 0, so a short line still parses.
    return k < fields.size() ? leadingInteger(fields[k]) : 0;
}

int32_t clampToInt32(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

bool beginsWith(std::string_view line, std::string_view prefix) {
    // A line shorter than the prefix compares as its whole self and so never matches.
    return line.substr(0, prefix.size()) == prefix;
}

// Emptied by FNTConfigRemoveCache (and CCBitmapFontAtlas::purgeCachedData), which tests call to leave no
// state behind.
std::unordered_map<std::string, Ref<CCBitmapFontConfiguration>>& configurations() {
    static std::unordered_map<std::string, Ref<CCBitmapFontConfiguration>> cache(3);
    return cache;
}

} // namespace

Ref<CCBitmapFontConfiguration> CCBitmapFontConfiguration::configurationWithFNTFile(std::string_view fntFile) {
    auto configuration = platform::make<CCBitmapFontConfiguration>();
    if (!configuration->initWithFNTfile(fntFile)) return nullptr;
    return configuration;
}

CCBitmapFontConfiguration::CCBitmapFontConfiguration() = default;

CCBitmapFontConfiguration::~CCBitmapFontConfiguration() {
    purgeKerningDictionary();
}

bool CCBitmapFontConfiguration::initWithFNTfile(std::string_view fntFile) {
    // Everything is reset first, so a configuration re-initialised from a second file keeps
    // nothing from the first.
    purgeKerningDictionary();
    for (_bitmapFontDef& definition : bitmapFontArray_)
        definition = _bitmapFontDef{};
    commonHeight_ = 0;
    padding_ = _bitmapFontPadding{};
    atlasName_.clear();
    if (parseConfigFile(fntFile)) return true;
    // A failed parse may already have added kerning pairs before the bad line; they are freed
    // here.
    purgeKerningDictionary();
    return false;
}

bool CCBitmapFontConfiguration::parseConfigFile(std::string_view fntFile) {
    std::string path = CCFileUtils::hiResPathIfExists(CCFileUtils::fullPathFromRelativePath(fntFile));
    std::optional<platform::Bytes> contents = platform::readFile(path);
    if (!contents) {
        platform::log("CCBitmapFontConfiguration: cannot read the font description %s", path.c_str());
        return false;
    }
    // The view borrows contents, which lives until the function returns, and so does every line
    // cut from it.
    std::string_view text(reinterpret_cast<const char*>(contents->data()), contents->size());

    unsigned skipped = 0;
    size_t start = 0;
    // The <= test handles one more, empty line after a trailing newline: for "a\n" the lines are
    // "a" and "", then start becomes 3 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;

        // Order matters: "char" is also a prefix of "chars c", so the "chars c" branch must be
        // tested first.
        if (beginsWith(line, "info face")) {
            // Padding and spacing are not used.
        } else if (beginsWith(line, "common lineHeight")) {
            // A bad common or page line rejects the whole file, whereas a bad character line is
            // only counted and skipped.
            if (!parseCommonArguments(line, fntFile)) return false;
        } else if (beginsWith(line, "page id")) {
            if (!parseImageFileName(line, fntFile)) return false;
        } else if (beginsWith(line, "chars c")) {
            // The count adds nothing: the table has a fixed size.
        } else if (beginsWith(line, "char")) {
            _bitmapFontDef definition;
            // A code defined again overwrites its earlier entry.
            if (parseCharacterDefinition(line, &definition))
                bitmapFontArray_[definition.charID] = definition;
            else
                ++skipped;
        } else if (beginsWith(line, "kernings count")) {
            // The table grows as pairs arrive.
        } else if (beginsWith(line, "kerning first")) {
            parseKerningEntry(line);
        }
    }
    if (skipped > 0)
        platform::log("CCBitmapFontConfiguration: %s: skipped %u characters with codes outside 0..%u",
                      std::string(fntFile).c_str(), skipped, kCCBitmapFontAtlasMaxChars - 1);
    // A file without a page line leaves atlasName_ empty and is rejected, because the label would
    // have no image to load.
    if (atlasName_.empty()) {
        platform::log("CCBitmapFontConfiguration: %s names no font image", std::string(fntFile).c_str());
        return false;
    }
    return true;
}

bool CCBitmapFontConfiguration::parseCommonArguments(std::string_view line, std::string_view fntFile) {
    std::vector<std::string_view> fields = fieldsOf(line);
    std::string name(fntFile);
    int64_t lineHeight = field(fields, 1);
    // The height must fit the uint32 field; a negative value is rejected.
    if (lineHeight < 0 || lineHeight > INT32_MAX) {
        platform::log("CCBitmapFontConfiguration: %s: bad line height %" PRId64, name.c_str(), lineHeight);
        return false;
    }
    commonHeight_ = uint32_t(lineHeight);
    // Field 2 (the base line) is not used. A GL limit of 0 means no context has been read yet.
    int64_t maxSize = CCConfiguration::sharedConfiguration()->maxTextureSize();
    // Fields 3 and 4 are the page size, only checked against the GL limit and never stored.
    int64_t width = field(fields, 3), height = field(fields, 4);
    if (maxSize > 0 && (width > maxSize || height > maxSize)) {
        platform::log("CCBitmapFontConfiguration: %s: page %" PRId64 "x%" PRId64
                      " can't be larger than supported (%" PRId64 ")",
                      name.c_str(), width, height, maxSize);
        return false;
    }
    int64_t pages = field(fields, 5);
    // Exactly one page is accepted; a missing field reads as 0 and is rejected too.
    if (pages != 1) {
        platform::log("CCBitmapFontConfiguration: %s: %" PRId64 " pages, only 1 page is supported",
                      name.c_str(), pages);
        return false;
    }
    return true;
}

bool CCBitmapFontConfiguration::parseImageFileName(std::string_view line, std::string_view fntFile) {
    std::vector<std::string_view> fields = fieldsOf(line);
    std::string name(fntFile);
    int64_t pageId = field(fields, 1);
    if (pageId != 0) {
        platform::log("CCBitmapFontConfiguration: %s: page id %" PRId64 ", only page 0 is supported",
                      name.c_str(), pageId);
        return false;
    }
    // With fewer than three fields the empty view has no quote and fails below.
    std::string_view quoted = fields.size() > 2 ? fields[2] : std::string_view();
    size_t open = quoted.find('"');
    size_t close = open == std::string_view::npos ? open : quoted.find('"', open + 1);
    // An unclosed quote and an empty name are both rejected: close == open + 1 means nothing lies
    // between the quotes.
    if (close == std::string_view::npos || close == open + 1) {
        platform::log("CCBitmapFontConfiguration: %s: the page names no image file", name.c_str());
        return false;
    }
    // Example: for page id=0 file="font.png", field 2 is "font.png" in quotes, with open 0 and
    // close 9, so the name is the 8 characters between them.
    std::string_view imageName = quoted.substr(open + 1, close - open - 1);
    // The image is looked for beside the description, as the description's name places it.
    std::string folder = platform::stringByDeletingLastPathComponent(fntFile);
    // Example: fntFile "fonts/a.fnt" with image "a.png" gives the relative path "fonts/a.png"
    // before it is made full.
    atlasName_ =
        CCFileUtils::fullPathFromRelativePath(platform::stringByAppendingPathComponent(folder, imageName));
    return true;
}

bool CCBitmapFontConfiguration::parseCharacterDefinition(std::string_view line, _bitmapFontDef* charDef) {
    std::vector<std::string_view> fields = fieldsOf(line);
    int64_t code = field(fields, 1);
    // Only codes 0..kCCBitmapFontAtlasMaxChars-1 can index the fixed table; any other code returns
    // false, and the caller counts it as skipped.
    if (code < 0 || code >= int64_t(kCCBitmapFontAtlasMaxChars)) return false;
    charDef->charID = uint32_t(code);
    // Fields 2 to 5 are clamped before conversion, so an absurd number becomes INT32_MAX or
    // INT32_MIN rather than a larger float.
    charDef->rect = CGRectMake(float(clampToInt32(field(fields, 2))), float(clampToInt32(field(fields, 3))),
                               float(clampToInt32(field(fields, 4))), float(clampToInt32(field(fields, 5))));
    charDef->xOffset = clampToInt32(field(fields, 6));
    charDef->yOffset = clampToInt32(field(fields, 7));
    charDef->xAdvance = clampToInt32(field(fields, 8));
    return true;
}

int32_t CCBitmapFontConfiguration::kerningKey(int64_t first, int64_t second) {
    // Example: first 65 and second 86 give (65 << 16) | 86 = 4259926. Only the low 16 bits of each
    // code survive, so codes that agree in those bits share a key.
    return int32_t((uint32_t(first) << 16) | (uint32_t(second) & 0xFFFFu));
}

void CCBitmapFontConfiguration::parseKerningEntry(std::string_view line) {
    std::vector<std::string_view> fields = fieldsOf(line);
    int32_t key = kerningKey(field(fields, 1), field(fields, 2));
    int32_t amount = clampToInt32(field(fields, 3));
    _KerningHashElement* element = nullptr;
    // HASH_FIND_INT leaves element null when the pair is not in the table yet.
    HASH_FIND_INT(kerningDictionary_, &key, element);
    if (element) {
        // A repeated pair replaces the earlier one rather than shadowing it.
        element->amount = amount;
        return;
    }
    // Each element is its own allocation, owned by the hash until purgeKerningDictionary deletes
    // it.
    element = new _KerningHashElement{};
    element->key = key;
    element->amount = amount;
    HASH_ADD_INT(kerningDictionary_, key, element);
}

unsigned CCBitmapFontConfiguration::kerningCount() const {
    return kerningDictionary_ ? unsigned(HASH_COUNT(kerningDictionary_)) : 0;
}

int32_t CCBitmapFontConfiguration::kerningAmount(uint16_t first, uint16_t second) const {
    if (!kerningDictionary_) return 0;
    int32_t key = kerningKey(first, second);
    _KerningHashElement* element = nullptr;
    HASH_FIND_INT(kerningDictionary_, &key, element);
    return element ? element->amount : 0;
}

void CCBitmapFontConfiguration::purgeKerningDictionary() {
    _KerningHashElement *element, *next;
    // HASH_ITER saves the following element in next before the body runs, so deleting the current
    // one is allowed; after the last removal kerningDictionary_ is null again.
    HASH_ITER(hh, kerningDictionary_, element, next) {
        HASH_DEL(kerningDictionary_, element);
        delete element;
    }
}

std::string CCBitmapFontConfiguration::description() const {
    return platform::format("<%s = %08" PRIXPTR " | Kernings:%u | Image = %s>",
                            std::string(className()).c_str(), reinterpret_cast<uintptr_t>(this),
                            kerningCount(), platform::lastPathComponent(atlasName_).c_str());
}

Ref<CCBitmapFontConfiguration> FNTConfigLoadFile(std::string_view fntFile) {
    auto& cache = configurations();
    std::string key(fntFile);
    auto found = cache.find(key);
    // A cached configuration is shared by every label loaded under the same name; the key is the
    // name as given, so two spellings of one path are parsed separately.
    if (found != cache.end()) return found->second;
    Ref<CCBitmapFontConfiguration> configuration =
        CCBitmapFontConfiguration::configurationWithFNTFile(fntFile);
    // Failures are not cached, so a later call reads the file again.
    if (configuration) cache.emplace(std::move(key), configuration);
    return configuration;
}

void FNTConfigRemoveCache() {
    // Moved out first: releasing a configuration must not run while the map is being changed.
    auto dropped = std::move(configurations());
    // The moved-from map is cleared as well, because a moved-from container is only guaranteed
    // valid, not empty; dropped releases the configurations when the function returns.
    configurations().clear();
}

// ---- Label

void CCBitmapFontAtlas::purgeCachedData() {
    FNTConfigRemoveCache();
}

Ref<CCBitmapFontAtlas> CCBitmapFontAtlas::bitmapFontAtlasWithString(const std::string& string,
                                                                    std::string_view fntFile) {
    auto label = platform::make<CCBitmapFontAtlas>();
    if (!label->initWithString(string, fntFile)) return nullptr;
    return label;
}

bool CCBitmapFontAtlas::initWithString(const std::string& string, std::string_view fntFile) {
    Ref<CCBitmapFontConfiguration> configuration = FNTConfigLoadFile(fntFile);
    if (!configuration) {
        platform::log("CCBitmapFontAtlas: no font description from %s", std::string(fntFile).c_str());
        return false;
    }
    configuration_ = nullptr; // no layout while the batch node initialises
    // The batch node is sized for one sprite per UTF-16 unit of the string.
    if (!CCSpriteBatchNode::initWithFile(configuration->atlasName(),
                                         unsigned(platform::utf16Length(string)))) {
        platform::log("CCBitmapFontAtlas: no font image %s", configuration->atlasName().c_str());
        return false;
    }
    // Set only after the batch node succeeds, so createFontChars does nothing for a label whose
    // image failed to load.
    configuration_ = configuration;
    opacity_ = 255;
    color_ = ccWHITE;
    // The size starts at zero; setString below sets the real one through createFontChars.
    setContentSize(CGSizeZero);
    opacityModifyRGB_ = texture() && texture()->hasPremultipliedAlpha();
    // The base setter is used so no layout runs here; setString below lays the characters out
    // once.
    CCNode::setAnchorPoint(ccp(0.5f, 0.5f));
    setString(string);
    return true;
}

void CCBitmapFontAtlas::setString(const std::string& string) {
    string_ = string;
    // Every existing character is hidden first, and createFontChars shows again only those at
    // indexes the new string uses, so a shorter string leaves the extra sprites hidden rather than
    // removed.
    if (CCArray* children = this->children())
        for (CCSprite* child : children->as<CCSprite>())
            child->setVisible(false);
    createFontChars();
}

void CCBitmapFontAtlas::setCString(const char* string) {
    setString(string ? std::string(string) : std::string());
}

void CCBitmapFontAtlas::setAnchorPoint(CGPoint anchorPoint) {
    // An unchanged anchor skips the relayout.
    if (CGPointEqualToPoint(anchorPoint, anchorPoint_)) return;
    CCNode::setAnchorPoint(anchorPoint);
    createFontChars();
}

void CCBitmapFontAtlas::setColor(ccColor3B color) {
    // Stored as well, so sprites created later by createFontChars get the same colour.
    color_ = color;
    if (CCArray* children = this->children())
        for (CCSprite* child : children->as<CCSprite>())
            child->setColor(color);
}

void CCBitmapFontAtlas::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    if (CCArray* children = this->children())
        for (CCSprite* child : children->as<CCSprite>())
            child->setOpacity(opacity);
}

void CCBitmapFontAtlas::setOpacityModifyRGB(bool modify) {
    opacityModifyRGB_ = modify;
    if (CCArray* children = this->children())
        for (CCSprite* child : children->as<CCSprite>())
            child->setOpacityModifyRGB(modify);
}

int32_t CCBitmapFontAtlas::kerningAmountForFirst(uint16_t first, uint16_t second) const {
    return configuration_ ? configuration_->kerningAmount(first, second) : 0;
}

void CCBitmapFontAtlas::createFontChars() {
    if (!configuration_) return;
    std::u16string units = platform::utf16FromUtf8(string_);
    const int64_t lineHeight = configuration_->commonHeight();

    size_t lines = 1;
    // A newline as the last unit does not start a line: "ab\n" counts 1 line and "a\nb" counts 2.
    for (size_t i = 0; i + 1 < units.size(); ++i)
        if (units[i] == u'\n') ++lines;
    const float totalHeight = float(lineHeight) * float(lines);
    float penX = 0;
    // The pen starts on the top line: with 3 lines of height 20 it starts at y 40 and drops by 20
    // at each newline, so the last line sits at 0.
    float penY = float(lineHeight) * float(lines - 1);
    char16_t previous = 0xFFFF;
    float longestLine = 0;
    // Codes beyond the table have no glyph; they are laid out like any undefined one.
    static const _bitmapFontDef undefinedGlyph{};

    for (size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        if (c == u'\n') {
            // The previous character stays: kerning reaches across the break.
            penX = 0;
            penY -= float(lineHeight);
            continue;
        }
        int32_t kerning = kerningAmountForFirst(previous, c);
        // An unset entry of the table and a code beyond it are both laid out from a
        // default-constructed definition.
        const _bitmapFontDef& d =
            c < kCCBitmapFontAtlasMaxChars ? configuration_->bitmapFontArray()[c] : undefinedGlyph;

        // The tag is the index in the UTF-16 string, newlines included, so the sprite at index i
        // is found again on the next layout, whatever character now sits there.
        int tag = int(i);
        auto* fontChar = static_cast<CCSprite*>(getChildByTag(tag));
        if (fontChar) {
            fontChar->setTextureRect(d.rect);
            fontChar->setVisible(true);
            // A reused sprite goes back to full opacity; the label's opacity is applied again
            // below only when it is not 255.
            fontChar->setOpacity(255);
        } else {
            Ref<CCSprite> created = createSpriteWithRect(d.rect);
            addChild(created.get(), 0, tag);
            fontChar = created.get();
        }

        // Example: pen 10, xOffset 2, width 8 and kerning -1 give x 15; the half width moves the
        // point from the glyph's left edge to its middle.
        float x = penX + float(d.xOffset) + d.rect.size.width / 2 + float(kerning);
        // Offsets count down from the top of the line: with line height 20, penY 0, yOffset 4 and
        // height 10, y is 0 + 16 - 5 = 11.
        float y = penY + float(lineHeight - int64_t(d.yOffset)) - d.rect.size.height / 2;
        fontChar->setPosition(ccp(x, y));

        // Kerning both shifts this glyph and carries into the pen for the rest of the line.
        penX += float(d.xAdvance) + float(kerning);
        previous = c;

        fontChar->setOpacityModifyRGB(opacityModifyRGB_);
        fontChar->setColor(color_);
        if (opacity_ != 255) fontChar->setOpacity(opacity_);

        // The farthest pen position over all lines becomes the width, and it includes the last
        // glyph's full advance.
        longestLine = std::max(longestLine, penX);
    }
    // The height counts every line, empty ones included: "a\n\nb" has 3 lines.
    setContentSize(CGSizeMake(longestLine, totalHeight));
}
