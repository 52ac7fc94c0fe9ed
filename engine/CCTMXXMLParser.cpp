/*
 * Reads a TMX file into a `CCTMXMapInfo`. The bytes are cut at the first zero byte, checked for
 * UTF-8 and element depth, parsed with TinyXML, and walked depth-first into start, text and end
 * handlers. These handlers share state: `parentElement` picks the map, layer, group, object or
 * tile that a property goes to; `storingCharacters` and `currentString` collect the text of a
 * base64 `data` element; `layerAttribs` records its encoding. A `tileset` with a `source` reads
 * that file through the same handlers while `tilesetFile_` and `referringFirstGid_` are set. Each
 * `data` element's text becomes the layer's GIDs when the element ends.
 */
#include "engine/CCTMXXMLParser.h"

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include "engine/CCFileUtils.h"
#include "engine/Support/ZipUtils.h"
#include "engine/Support/base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Paths.h"

using platform::Ref;
using platform::Value;
using Attributes = platform::Value::Dictionary;

namespace {

int intAttribute(const Attributes& attributes, std::string_view name) {
    return attributes[name].intValue();
}

float floatAttribute(const Attributes& attributes, std::string_view name) {
    return attributes[name].floatValue();
}

// The integer part of a float, saturated to int (a plain conversion of an out-of-range float is undefined).
int64_t truncated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483648LL;
    return static_cast<int64_t>(value);
}

bool isNameStart(unsigned char c) {
    // Bytes from 0x80 up count as name starts, so a tag whose name begins with a non-ASCII
    // character is still counted as an element.
    return c >= 0x80 || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The deepest element nesting of the text, counted as the XML library will meet the elements: comments,
// character data, declarations and quoted attribute values hold no elements. Stops counting once past
// `limit`.
int elementDepth(std::string_view text, int limit) {
    // Example: "<a><b/><c></c></a>" gives 2. a opens depth 1, the empty b adds nothing, c reaches
    // 2, and the two end tags bring the depth back to 0.
    int depth = 0, deepest = 0;
    size_t i = 0;
    auto skipPast = [&](std::string_view end) {
        size_t found = text.find(end, i);
        i = found == std::string_view::npos ? text.size() : found + end.size();
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i += 4;
            skipPast("-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i += 9;
            skipPast("]]>");
        } else if (rest.starts_with("</")) {
            i += 2;
            skipPast(">");
            // A stray end tag cannot take the depth below zero.
            if (depth > 0) --depth;
        } else if (rest.size() > 1 && isNameStart(static_cast<unsigned char>(rest[1]))) {
            // A start tag: it ends at the first ">" outside quotes, and is empty when "/" comes before it.
            ++i;
            bool empty = false;
            while (i < text.size() && text[i] != '>') {
                char c = text[i++];
                if (c == '"' || c == '\'') {
                    size_t close = text.find(c, i);
                    i = close == std::string_view::npos ? text.size() : close + 1;
                    // A quote resets the flag, so only a "/" right before the closing ">" makes
                    // the tag empty: `<a x="/">` and `<a / x="1">` both count as opened.
                    empty = false;
                } else {
                    empty = c == '/';
                }
            }
            ++i;
            if (!empty && ++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return deepest;
            }
        } else {
            // Other forms, such as declarations, processing instructions or a "<" not followed by
            // a name, hold no element and are skipped to the next ">".
            ++i;
            skipPast(">");
        }
    }
    return deepest;
}

// Feeds the map info's handlers in document order; false as soon as one refuses.
bool walk(CCTMXMapInfo& info, const TiXmlNode* node) {
    // Each element gets its start handler, then its children, then its end handler; the depth of
    // this recursion is bounded by the check in `parseXMLFile`. Text nodes go to
    // `parserFoundCharacters`, and other node types are skipped.
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlElement* element = child->ToElement()) {
            Attributes attributes;
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
                attributes.set(a->Name(), Value(a->Value()));
            if (!info.parserDidStartElement(element->Value(), attributes)) return false;
            if (!walk(info, element)) return false;
            if (!info.parserDidEndElement(element->Value())) return false;
        } else if (const TiXmlText* text = child->ToText()) {
            info.parserFoundCharacters(text->Value());
        }
    }
    return true;
}

std::string folderOf(const std::string& path) {
    return platform::stringByDeletingLastPathComponent(path);
}

} // namespace

// Layer info.

CCTMXLayerInfo::~CCTMXLayerInfo() {
    // Frees only an array the info owns; `CCTMXLayer` clears that ownership when it takes the
    // array over.
    if (ownTiles_) std::free(tiles_);
}

void CCTMXLayerInfo::setTiles(uint32_t* tiles) {
    // Replacing an owned array frees the old one unless it is the same pointer; ownership itself
    // is left as it was.
    if (ownTiles_ && tiles_ != tiles) std::free(tiles_);
    tiles_ = tiles;
}

// Tileset info.

CGRect CCTMXTilesetInfo::rectForGID(uint32_t gid) const {
    // Tiles are laid out in rows across the image, with `margin_` around the edges and `spacing_`
    // between tiles. Example: a 256-pixel-wide image of 32 × 32 tiles with no margin or spacing
    // has 8 columns, so tile firstGid + 10 sits at (2 × 32, 1 × 32) = (64, 32). With margin 2 and
    // spacing 2 the column count is floor((256 − 4 + 2) / 34) = 7.
    if (gid < firstGid_) return CGRectZero;
    double step = double(tileSize_.width) + spacing_;
    if (!(step > 0)) return CGRectZero;
    double columns = std::floor((double(imageSize_.width) - 2.0 * margin_ + spacing_) / step);
    // An image with room for less than one column gives an empty rect, as does a GID below the
    // tileset's first one.
    if (!(columns >= 1)) return CGRectZero;
    // Clamped so the column count fits the 32-bit index it divides below.
    uint64_t perRow = columns >= 4294967295.0 ? UINT32_MAX : uint64_t(columns);
    uint32_t index = gid - firstGid_;
    double x = margin_ + double(index % perRow) * step;
    double y = margin_ + double(index / perRow) * (double(tileSize_.height) + spacing_);
    return CGRectMake(float(x), float(y), tileSize_.width, tileSize_.height);
}

// Object group.

const Value& CCTMXObjectGroup::propertyNamed(std::string_view name) const {
    return properties_[name];
}

// Answers the first object whose "name" is a string equal to `name`; objects without a name, or
// with a non-string one, are passed over.
const Value::Dictionary* CCTMXObjectGroup::objectNamed(std::string_view name) const {
    for (const Value::Dictionary& object : objects_) {
        const Value* objectName = object.find("name");
        if (objectName && objectName->isString() && objectName->asString() == name) return &object;
    }
    return nullptr;
}

// Map info.

Ref<CCTMXMapInfo> CCTMXMapInfo::formatWithTMXFile(std::string_view tmxFile) {
    auto info = platform::make<CCTMXMapInfo>();
    if (!info->initWithTMXFile(tmxFile)) return nullptr;
    return info;
}

CCTMXMapInfo::CCTMXMapInfo() {
    currentString.reserve(1024);
}

// Resets every piece of parser state, so one info object can read a file again. The path is
// resolved once and also serves as the base folder for images and tileset files.
bool CCTMXMapInfo::initWithTMXFile(std::string_view tmxFile) {
    layers_.clear();
    tilesets_.clear();
    objectGroups_.clear();
    properties_.clear();
    tileProperties_.clear();
    orientation_ = CCTMXOrientationOrtho;
    mapSize_ = tileSize_ = CGSizeZero;
    filename_ = CCFileUtils::fullPathFromRelativePath(tmxFile);
    currentString.clear();
    storingCharacters = false;
    layerAttribs = TMXLayerAttribNone;
    parentElement = TMXPropertyNone;
    parentGID_ = 0;
    tilesetFile_.clear();
    referringFirstGid_.reset();
    return parseXMLFile(filename_);
}

// Also runs for external tileset files, through `parseTilesetFile`, sharing this object's state.
bool CCTMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    std::optional<platform::Bytes> contents = platform::readFile(xmlFilename);
    if (!contents) {
        platform::log("Error parsing file: %s.", xmlFilename.c_str());
        return false;
    }
    // The XML library reads up to the first zero byte.
    std::string text(reinterpret_cast<const char*>(contents->data()), contents->size());
    text.resize(std::strlen(text.c_str()));
    // The XML library steps over a character by its first byte, past the end of a cut one.
    if (!platform::isValidUtf8(text)) {
        platform::log("Error parsing file: %s. The text is not UTF-8", xmlFilename.c_str());
        return false;
    }
    // Checked before TinyXML sees the text, so the nesting that both TinyXML and `walk` go through
    // stays within `kTMXMaxElementDepth`.
    if (elementDepth(text, kTMXMaxElementDepth) > kTMXMaxElementDepth) {
        platform::log("Error parsing file: %s. Elements nest deeper than %d", xmlFilename.c_str(),
                      kTMXMaxElementDepth);
        return false;
    }
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) {
        platform::log("Error parsing file: %s. %s (line %d)", xmlFilename.c_str(), document.ErrorDesc(),
                      document.ErrorRow());
        return false;
    }
    // A refusal by any handler makes the whole file fail.
    return walk(*this, &document);
}

// Each element name sets up its own part of the map info, and unknown names are passed over.
// `parentElement` is set here for the properties that follow.
bool CCTMXMapInfo::parserDidStartElement(std::string_view elementName, const Attributes& attributes) {
    if (elementName == "map") {
        // "version" is not enforced.
        std::string orientation = attributes["orientation"].stringValue();
        // An unknown orientation keeps the one already in effect, which `initWithTMXFile` sets to
        // orthogonal.
        if (orientation == "orthogonal")
            orientation_ = CCTMXOrientationOrtho;
        else if (orientation == "isometric")
            orientation_ = CCTMXOrientationIso;
        else if (orientation == "hexagonal")
            orientation_ = CCTMXOrientationHex;
        mapSize_ =
            CGSizeMake(float(intAttribute(attributes, "width")), float(intAttribute(attributes, "height")));
        tileSize_ = CGSizeMake(float(intAttribute(attributes, "tilewidth")),
                               float(intAttribute(attributes, "tileheight")));
        parentElement = TMXPropertyMap;
    } else if (elementName == "tileset") {
        // A tileset that names a file is read from that file, and a failure there fails this file
        // too.
        if (attributes.contains("source")) return parseTilesetFile(attributes);
        startTileset(attributes);
    } else if (elementName == "tile") {
        if (tilesets_.empty()) {
            platform::log("TMX: a tile outside any tileset is ignored");
            parentElement = TMXPropertyNone;
            return true;
        }
        // Example: in a tileset starting at GID 33, tile id 4 has GID 37. The entry is made even
        // if no property follows.
        parentGID_ = tilesets_.back()->firstGid() + uint32_t(intAttribute(attributes, "id"));
        tileProperties_[parentGID_] = Value::Dictionary{};
        parentElement = TMXPropertyTile;
    } else if (elementName == "layer") {
        auto layer = platform::make<CCTMXLayerInfo>();
        layer->setName(attributes["name"].stringValue());
        layer->setLayerSize(
            CGSizeMake(float(intAttribute(attributes, "width")), float(intAttribute(attributes, "height"))));
        // Only the exact string "0" hides a layer.
        layer->setVisible(attributes["visible"].stringValue() != "0");
        if (attributes.contains("opacity")) {
            // The file gives opacity from 0 to 1. Example: 0.5 gives 127.5, stored as 127; NaN or
            // anything at or below 0 gives 0, and 1 or more gives 255.
            float opacity = 255.f * floatAttribute(attributes, "opacity");
            layer->setOpacity(!(opacity > 0) ? 0 : opacity >= 255 ? 255 : uint8_t(opacity));
        }
        layer->setOffset(
            CGPointMake(float(intAttribute(attributes, "x")), float(intAttribute(attributes, "y"))));
        layers_.push_back(layer);
        parentElement = TMXPropertyLayer;
    } else if (elementName == "objectgroup") {
        auto group = platform::make<CCTMXObjectGroup>();
        group->setGroupName(attributes["name"].stringValue());
        // The file gives the group offset in tiles, and it is kept in pixels. Example: x = 2 with
        // 32-pixel tiles gives 64.
        group->setPositionOffset(CGPointMake(float(intAttribute(attributes, "x")) * tileSize_.width,
                                             float(intAttribute(attributes, "y")) * tileSize_.height));
        objectGroups_.push_back(group);
        parentElement = TMXPropertyObjectGroup;
    } else if (elementName == "image") {
        if (tilesets_.empty()) {
            platform::log("TMX: an image outside any tileset is ignored");
            return true;
        }
        std::string source = attributes["source"].stringValue();
        // Image paths are taken relative to the map's folder.
        std::string path = platform::stringByAppendingPathComponent(folderOf(filename_), source);
        // Inside a tileset file the image is looked for beside that file first.
        if (!tilesetFile_.empty()) {
            std::string besideTileset =
                platform::stringByAppendingPathComponent(folderOf(tilesetFile_), source);
            if (platform::fileExists(besideTileset)) path = besideTileset;
        }
        tilesets_.back()->setSourceImage(path);
    } else if (elementName == "data") {
        return startData(attributes);
    } else if (elementName == "object") {
        startObject(attributes);
    } else if (elementName == "property") {
        startProperty(attributes);
    }
    return true;
}

// The new tileset becomes the last one in `tilesets_`, which later `tile` and `image` elements
// attach to.
void CCTMXMapInfo::startTileset(const Attributes& attributes) {
    auto tileset = platform::make<CCTMXTilesetInfo>();
    tileset->setName(attributes["name"].stringValue());
    // A tileset file carries no "firstgid": the referring element's applies.
    if (attributes.contains("firstgid") || !referringFirstGid_)
        tileset->setFirstGid(uint32_t(intAttribute(attributes, "firstgid")));
    else
        tileset->setFirstGid(*referringFirstGid_);
    tileset->setSpacing(uint32_t(intAttribute(attributes, "spacing")));
    tileset->setMargin(uint32_t(intAttribute(attributes, "margin")));
    tileset->setTileSize(CGSizeMake(float(intAttribute(attributes, "tilewidth")),
                                    float(intAttribute(attributes, "tileheight"))));
    tilesets_.push_back(tileset);
}

// Only one level of tileset files is followed. While the file is read, `tilesetFile_` lets `image`
// look beside it and `referringFirstGid_` supplies the first GID. Both are cleared afterwards,
// whether or not the read succeeded.
bool CCTMXMapInfo::parseTilesetFile(const Attributes& attributes) {
    std::string path =
        platform::stringByAppendingPathComponent(folderOf(filename_), attributes["source"].stringValue());
    if (!tilesetFile_.empty()) {
        // A chain of tileset files could refer back to itself for ever.
        platform::log("TMX: the tileset file %s refers to another tileset file (%s)", tilesetFile_.c_str(),
                      path.c_str());
        return false;
    }
    tilesetFile_ = path;
    if (attributes.contains("firstgid")) referringFirstGid_ = uint32_t(intAttribute(attributes, "firstgid"));
    bool parsed = parseXMLFile(path);
    tilesetFile_.clear();
    referringFirstGid_.reset();
    return parsed;
}

// Only base64 data, plain or gzip-compressed, is accepted; anything else refuses the file. Text
// collection starts here and ends in `parserDidEndElement`.
bool CCTMXMapInfo::startData(const Attributes& attributes) {
    layerAttribs = TMXLayerAttribNone;
    if (attributes["encoding"].stringValue() == "base64") {
        layerAttribs |= TMXLayerAttribBase64;
        storingCharacters = true;
        if (const Value* compression = attributes.find("compression")) {
            if (compression->stringValue() != "gzip") {
                platform::log("TMX: unsupported compression method");
                return false;
            }
            layerAttribs |= TMXLayerAttribGzip;
        }
    }
    if (layerAttribs == TMXLayerAttribNone) {
        platform::log("TMX tile map: Only base64 and/or gzip maps are supported");
        return false;
    }
    return true;
}

// The object joins the last object group, and later `property` elements go to it.
void CCTMXMapInfo::startObject(const Attributes& attributes) {
    if (objectGroups_.empty()) {
        platform::log("TMX: an object outside any object group is ignored");
        parentElement = TMXPropertyNone;
        return;
    }
    CCTMXObjectGroup* group = objectGroups_.back().get();
    Value::Dictionary object;
    object.reserve(5);
    if (const Value* name = attributes.find("name")) object.set("name", Value(name->stringValue()));
    if (const Value* type = attributes.find("type")) object.set("type", Value(type->stringValue()));
    CGPoint offset = group->positionOffset();
    // x is shifted by the group's pixel offset and saturated to int.
    object.set("x", Value(truncated(double(intAttribute(attributes, "x")) + offset.x)));
    // The file counts y from the top of the map and of the object; objects are placed by their bottom-left.
    double mapHeight = double(mapSize_.height) * tileSize_.height;
    double top = double(truncated(double(intAttribute(attributes, "y")) + offset.y));
    // Example: a map of 10 rows of 32 pixels is 320 high, so an object at y = 40 with height 16,
    // in a group without offset, gets y = 320 − 40 − 16 = 264.
    object.set("y", Value(truncated(mapHeight - top - intAttribute(attributes, "height"))));
    // `width` and `height` are kept as the file's strings.
    if (const Value* width = attributes.find("width")) object.set("width", Value(width->stringValue()));
    if (const Value* height = attributes.find("height")) object.set("height", Value(height->stringValue()));
    group->objects().push_back(std::move(object));
    parentElement = TMXPropertyObject;
}

// The property goes to whatever element `parentElement` names. For an object that is the last
// object of the last group; for a tile it is the GID set by the `tile` element.
void CCTMXMapInfo::startProperty(const Attributes& attributes) {
    std::string name = attributes["name"].stringValue();
    const Value* value = attributes.find("value");
    // An absent value removes the name, as setting a nil value does.
    auto store = [&](Value::Dictionary& owner) {
        if (value)
            owner.set(name, Value(value->stringValue()));
        else
            owner.remove(name);
    };
    switch (parentElement) {
    case TMXPropertyMap:
        store(properties_);
        break;
    case TMXPropertyLayer:
        store(layers_.back()->properties());
        break;
    case TMXPropertyObjectGroup:
        store(objectGroups_.back()->properties());
        break;
    case TMXPropertyObject:
        store(objectGroups_.back()->objects().back());
        break;
    case TMXPropertyTile:
        if (!value) {
            platform::log("TMX: the tile property \"%s\" has no value; ignored", name.c_str());
            break;
        }
        tileProperties_[parentGID_].set(name, Value(value->stringValue()));
        break;
    default:
        platform::log("TMX: the property \"%s\" belongs to no map, layer, group, object or tile; ignored",
                      name.c_str());
        break;
    }
}

// Ending a map, layer, group or object stops later properties from going to it.
bool CCTMXMapInfo::parserDidEndElement(std::string_view elementName) {
    if (elementName == "data") {
        // Only base64 data is collected, because `startData` has already refused other encodings.
        if (layerAttribs & TMXLayerAttribBase64) endData();
        // Emptied whatever happened, so a failed layer leaves nothing for the next.
        currentString.clear();
        storingCharacters = false;
    } else if (elementName == "map" || elementName == "layer" || elementName == "objectgroup" ||
               elementName == "object") {
        parentElement = TMXPropertyNone;
    }
    return true;
}

// Collects text only between the start and end of a base64 `data` element, joining several text
// nodes if there are any.
void CCTMXMapInfo::parserFoundCharacters(std::string_view characters) {
    if (storingCharacters) currentString.append(characters);
}

// Any failure here logs and leaves the layer without tiles, which
// `CCTMXLayer::initWithTilesetInfo` later refuses.
void CCTMXMapInfo::endData() {
    storingCharacters = false;
    if (layers_.empty()) {
        platform::log("TMX: tile data outside any layer is ignored");
        return;
    }
    CCTMXLayerInfo* layer = layers_.back().get();
    // `base64Decode` takes an unsigned 32-bit length, so longer text cannot be passed to it.
    if (currentString.size() > UINT32_MAX) {
        platform::log("TMX: layer \"%s\": the data is too long", layer->name().c_str());
        return;
    }
    unsigned char* buffer = nullptr;
    unsigned int length = base64Decode(reinterpret_cast<const unsigned char*>(currentString.data()),
                                       unsigned(currentString.size()), &buffer);
    if (!buffer) {
        platform::log("TMX: layer \"%s\": the data cannot be decoded; the layer has no tiles",
                      layer->name().c_str());
        return;
    }
    if (layerAttribs & TMXLayerAttribGzip) {
        unsigned char* inflated = nullptr;
        unsigned int inflatedLength = inflateMemory(buffer, length, &inflated);
        // The base64 buffer is freed once inflating has run, whether or not it worked.
        std::free(buffer);
        if (!inflated) {
            platform::log("TMX: layer \"%s\": the data cannot be inflated; the layer has no tiles",
                          layer->name().c_str());
            return;
        }
        buffer = inflated;
        length = inflatedLength;
    }

    CGSize size = layer->layerSize();
    if (!(size.width >= 0 && size.height >= 0)) {
        platform::log("TMX: layer \"%s\" has a negative size; the layer has no tiles", layer->name().c_str());
        std::free(buffer);
        return;
    }
    // Each side is below 2^32, so the product cannot overflow.
    uint64_t cells = uint64_t(size.width) * uint64_t(size.height);
    // Each GID takes 4 bytes. Example: a 10 × 10 layer needs 400 bytes, so 399 are refused; extra
    // bytes are ignored.
    if (length / 4 < cells) {
        platform::log("TMX: layer \"%s\": %u bytes of data for %" PRIu64 " tiles; the layer has no tiles",
                      layer->name().c_str(), length, cells);
        std::free(buffer);
        return;
    }
    // GIDs are little-endian; the buffer from malloc is aligned for them.
    uint32_t* tiles = reinterpret_cast<uint32_t*>(buffer);
    // On big-endian hosts each GID is byte-swapped into host order.
    if constexpr (std::endian::native == std::endian::big) {
        for (uint64_t i = 0; i < cells; ++i)
            tiles[i] = __builtin_bswap32(tiles[i]);
    }
    // The info owns the array until `CCTMXLayer` takes it over.
    layer->setTiles(tiles);
    layer->setOwnTiles(true);
}
