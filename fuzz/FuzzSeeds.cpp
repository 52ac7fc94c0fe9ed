// Writes the seed corpus of every fuzz target: <folder>/<Name>Fuzz/<seed>. Every seed is made here from
// the project's own writers and the tests' fixture generators, so the corpus needs no file from elsewhere
// and follows the formats as they change. Usage: fuzz_seeds <folder>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/CCArray.h"
#include "engine/CCCodingClasses.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TMXFixtures.h"

using platform::Bytes;
using platform::Value;

namespace {

// The output folder from the command line; every seed path starts with it.
std::string gOut;
// Cleared by any failed write or fixture and turned into the exit status; generation carries on
// after a failure.
bool gOk = true;

void seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    // Example: gOut "out", target "FontFuzz" and name "tiny.ttf" give "out/FontFuzz/tiny.ttf".
    std::string path = gOut + "/" + target + "/" + name;
    if (!platform::writeFileAtomically(path, bytes)) gOk = false;
}
void seed(const std::string& target, const std::string& name, const std::string& text) {
    // Text seeds are stored as their raw bytes, with no terminator.
    seed(target, name, Bytes(text.begin(), text.end()));
}

Bytes plist(const Value& v, platform::PropertyListFormat format) {
    return platform::writePropertyList(v, format);
}

// Big-endian, as the font tables below need; only the low 16 bits of v are kept.
void append16(Bytes& b, unsigned v) {
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}
void append32(Bytes& b, std::uint32_t v) {
    // High half first, so the 32-bit value is big-endian too.
    append16(b, v >> 16);
    append16(b, v & 0xFFFF);
}

void propertyLists() {
    // One value of each property-list type, with non-ASCII text, characters that need escaping in
    // XML, and nested and empty containers.
    Value every = Value::Dictionary{
        {"text", "h\xC3\xA9llo <&>"},
        {"int", -42},
        {"real", 0.25},
        {"yes", true},
        {"data", Bytes{0, 1, 255}},
        {"date", platform::Date{1767225600}},
        {"list", Value::Array{1, "two", Value::Array{}, Value::Dictionary{}}},
    };
    // Each seed is written in both formats, and the suffix tells them apart.
    for (auto format : {platform::PropertyListFormat::XML, platform::PropertyListFormat::Binary}) {
        const char* suffix = format == platform::PropertyListFormat::XML ? ".xml" : ".bin";
        seed("PropertyListFuzz", std::string("every-type") + suffix, plist(every, format));
        seed("PropertyListFuzz", std::string("array") + suffix, plist(Value::Array{"a", 1.5, false}, format));
        seed("UserDefaultsFuzz", std::string("preferences") + suffix,
             plist(Value::Dictionary{{"volume", 0.5}, {"level", 3}, {"name", "park"}}, format));
    }
    // An empty input for the preferences target.
    seed("UserDefaultsFuzz", "empty", Bytes{});
}

void images() {
    using fixtures::PngColor;
    auto picture =
        fixtures::quadrants({255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {255, 255, 0, 0});
    const std::pair<const char*, fixtures::PngOptions> pngs[] = {
        {"rgba.png", {}},
        {"rgb.png", {.color = PngColor::RGB}},
        {"gray2.png", {.color = PngColor::Gray, .bitDepth = 2}},
        {"gray-alpha16.png", {.color = PngColor::GrayAlpha, .bitDepth = 16}},
        {"palette.png", {.color = PngColor::PaletteAlpha, .bitDepth = 4}},
        {"interlaced.png", {.interlaced = true}},
    };
    // Each PNG goes to both image targets with the same bytes.
    for (const auto& [name, options] : pngs) {
        Bytes png = fixtures::makePNG(5, 3, picture, options);
        seed("ImageFuzz", name, png);
        seed("TextureFuzz", name, png);
    }
    for (bool gray : {false, true}) {
        // Colour and grey JPEGs of the same picture, also seeded to both image targets.
        Bytes jpeg = fixtures::makeJPEG(9, 7, picture, 80, gray);
        seed("ImageFuzz", gray ? "gray.jpg" : "colour.jpg", jpeg);
        seed("TextureFuzz", gray ? "gray.jpg" : "colour.jpg", jpeg);
    }
}

void sounds() {
    const std::pair<const char*, fixtures::SoundSpec> specs[] = {
        {"mono16.wav", {.frames = 300}},
        {"stereo8.wav", {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8, .channels = 2, .frames = 200}},
        {"float.wav", {.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT, .frames = 100}},
        {"stereo.aiff", {.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16, .channels = 2, .frames = 200}},
        {"tone.flac", {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, .frames = 300}},
        {"tone.mp3", {.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, .frames = 1152}},
    };
    for (const auto& [name, spec] : specs) {
        // writeSound writes a file under the temporary home set in main and answers its path. The
        // bytes are read back, and a sound that cannot be written or read marks the run as failed.
        std::optional<Bytes> bytes = platform::readFile(fixtures::writeSound(name, spec));
        if (bytes)
            seed("SoundFileFuzz", name, *bytes);
        else
            gOk = false;
    }
}

// A 'name' table of format 0 with a family, full and PostScript name on the Mac and Windows platforms.
Bytes nameTable() {
    struct Record {
        unsigned platform, encoding, language, id;
        std::string text;
    };
    // Big-endian UTF-16 of an ASCII word, made by putting a zero byte before each byte, so a
    // four-letter word becomes 8 bytes.
    std::string park16;
    for (char c : std::string("Park"))
        park16 += std::string(1, '\0') + c;
    const Record records[] = {
        {1, 0, 0, 1, "Park"}, {3, 1, 0x409, 1, park16}, {3, 1, 0x409, 4, park16}, {1, 0, 0, 6, "Park-Dash"}};
    Bytes b;
    // The header holds the format 0, four records and the offset of the string storage, which is
    // the 6-byte header plus 12 bytes per record: 6 + 4 × 12 = 54.
    append16(b, 0);
    append16(b, 4);
    append16(b, 6 + 4 * 12);
    std::string strings;
    for (const Record& r : records) {
        append16(b, r.platform);
        append16(b, r.encoding);
        append16(b, r.language);
        append16(b, r.id);
        append16(b, unsigned(r.text.size()));
        // Each record points at its own copy of its text in the storage; the offsets run 0, 4, 12
        // and 20 because the texts are 4, 8, 8 and 9 bytes long.
        append16(b, unsigned(strings.size()));
        strings += r.text;
    }
    b.insert(b.end(), strings.begin(), strings.end());
    return b;
}

// The smallest TrueType font of our own: one empty glyph, and the tables a font loader asks for.
Bytes trueTypeFont() {
    std::vector<std::pair<std::string, Bytes>> tables;
    Bytes head;
    append32(head, 0x00010000);
    append32(head, 0x00010000);
    append32(head, 0);          // checksum adjustment
    append32(head, 0x5F0F3CF5); // magic
    append16(head, 0x000B);
    append16(head, 1000); // units per em
    for (int i = 0; i < 16; ++i)
        head.push_back(0);                       // created, modified
    for (unsigned v : {0u, 0xFF38u, 600u, 800u}) // bounding box
        append16(head, v);
    append16(head, 0);
    append16(head, 8);
    append16(head, 2);
    append16(head, 0); // short loca offsets
    append16(head, 0);
    Bytes hhea;
    append32(hhea, 0x00010000);
    for (unsigned v : {800u, 0xFF38u, 90u, 600u, 0u, 0u, 600u, 1u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 1u})
        append16(hhea, v);
    Bytes maxp;
    append32(maxp, 0x00010000);
    append16(maxp, 1);
    for (int i = 0; i < 13; ++i)
        append16(maxp, i == 5 ? 2 : 0);
    Bytes hmtx;
    append16(hmtx, 600);
    append16(hmtx, 0);
    // Two zero short offsets, so the one glyph takes no bytes, which matches the empty glyf table.
    Bytes loca = {0, 0, 0, 0};
    Bytes cmap; // format 4, one segment: the end marker
    append16(cmap, 0);
    append16(cmap, 1);
    append16(cmap, 3);
    append16(cmap, 1);
    // The encoding record's offset of 12 points just past the 4-byte header and the 8-byte record,
    // where the subtable starts.
    append32(cmap, 12);
    for (unsigned v : {4u, 24u, 0u, 2u, 2u, 0u, 0u, 0xFFFFu, 0u, 0xFFFFu, 1u, 0u})
        append16(cmap, v);
    Bytes post;
    append32(post, 0x00030000);
    for (int i = 0; i < 7; ++i)
        append32(post, 0);
    // Kept in ascending tag order, the order in which sfnt table directories are sorted.
    tables = {{"cmap", cmap}, {"glyf", Bytes{}}, {"head", head},        {"hhea", hhea}, {"hmtx", hmtx},
              {"loca", loca}, {"maxp", maxp},    {"name", nameTable()}, {"post", post}};
    Bytes font;
    append32(font, 0x00010000);
    append16(font, unsigned(tables.size()));
    // The binary-search fields: the largest power of two not above 9 tables is 8, so 8 × 16 = 128
    // and the exponent is 3, and the range shift is 9 × 16 − 128 = 16. The fixed 128 and 3 hold
    // only for 8 to 15 tables.
    append16(font, 128);
    append16(font, 3);
    append16(font, unsigned(tables.size()) * 16 - 128);
    // Table data starts after the 12-byte header and 16 bytes per directory entry: 12 + 16 × 9 =
    // 156.
    std::uint32_t offset = 12 + 16 * std::uint32_t(tables.size());
    Bytes data;
    for (auto& [tag, bytes] : tables) {
        font.insert(font.end(), tag.begin(), tag.end());
        // The checksum is left as zero.
        append32(font, 0);
        append32(font, offset + std::uint32_t(data.size()));
        append32(font, std::uint32_t(bytes.size()));
        data.insert(data.end(), bytes.begin(), bytes.end());
        // Pads each table to a multiple of 4 so the next offset stays aligned; cmap's 36 bytes end
        // at 192, so the empty glyf table shares its offset with head.
        while (data.size() % 4)
            data.push_back(0);
    }
    font.insert(font.end(), data.begin(), data.end());
    return font;
}

void fontsAndText() {
    seed("FontFuzz", "tiny.ttf", trueTypeFont());
    seed("NameTableFuzz", "name", nameTable());
    // Geometry strings in and out of shape: extra spaces, trailing text, a number followed by
    // letters, a plain word, hexadecimal, an exponent beyond the range of double, and non-finite
    // values.
    const char* geometry[] = {
        "{1, 2}", "{{0,0},{8,8}}", "{ -1.5e3 , 2.25 }", "{{1, 2}, {3, 4}} tail", "12abc", "YES",
        "-0x10",  "1e400",         "{nan, inf}"};
    for (int i = 0; i < int(std::size(geometry)); ++i)
        seed("GeometryStringsFuzz", "text-" + std::to_string(i), std::string(geometry[i]));
    // Base64 text, with padding and a line break, mixed with percent-encoded text, including a
    // truncated escape, a bare percent sign and invalid hex digits.
    const char* codecs[] = {"TWFu", "TQ==", "TWE=\r\nTWFu", "a%20b%2", "100%", "%C3%A9+x", "%zz%4"};
    for (int i = 0; i < int(std::size(codecs)); ++i)
        seed("CodecsFuzz", "text-" + std::to_string(i), std::string(codecs[i]));
}

void engineFiles() {
    // TGA: grey, colour, colour with alpha and a colour map to skip, run-length, top-left origin.
    auto tga = [](std::uint8_t type, std::uint8_t depth, std::uint8_t descriptor, Bytes pixels,
                  Bytes id = {}) {
        // An 18-byte header whose first byte is the length of the image id copied right after it;
        // the pixels follow.
        Bytes b = {
            std::uint8_t(id.size()), 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, depth, descriptor};
        b.insert(b.end(), id.begin(), id.end());
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    };
    seed("TGAFuzz", "grey.tga", tga(3, 8, 0, {1, 2, 3, 4}));
    // Twelve bytes at 24 bits and sixteen at 32 bits are each four pixels, like the four grey
    // bytes at 8 bits.
    seed("TGAFuzz", "colour.tga", tga(2, 24, 0x20, Bytes(12, 0x40), {'i', 'd'}));
    seed("TGAFuzz", "alpha.tga", tga(2, 32, 0, Bytes(16, 0x80)));
    seed("TGAFuzz", "rle.tga", tga(10, 24, 0, {0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}));

    // PVR: a mipmapped RGBA chain, 565 and PVRTC4.
    auto pvr = [](std::uint32_t width, std::uint32_t height, std::uint32_t type, std::size_t dataLength) {
        // Thirteen 32-bit fields written little-endian, 52 bytes in all, followed by dataLength
        // bytes of a simple pattern.
        const std::uint32_t fields[13] = {52, height, width, 0, type, std::uint32_t(dataLength), 0, 0,
                                          0,  0,      0xFF,  0, 1};
        Bytes b;
        for (std::uint32_t f : fields)
            for (int k = 0; k < 4; ++k)
                b.push_back(std::uint8_t(f >> (8 * k)));
        // The tag overwrites bytes 44 to 47, which are the twelfth field, written as zero above.
        std::copy_n("PVR!", 4, b.begin() + 44);
        for (std::size_t i = 0; i < dataLength; ++i)
            b.push_back(std::uint8_t(i * 7 + 1));
        return b;
    };
    // RGBA at 4 bytes per pixel over levels of 4×2, 2×1 and 1×1: 32 + 8 + 4 = 44 bytes.
    seed("PVRTextureFuzz", "rgba-mipmaps.pvr", pvr(4, 2, 0x12, 4 * 2 * 4 + 2 * 1 * 4 + 4));
    seed("PVRTextureFuzz", "rgb565.pvr", pvr(2, 2, 0x13, 8));
    seed("PVRTextureFuzz", "pvrtc4.pvr", pvr(8, 8, 0x19, 32));

    // A text bitmap-font description with two characters and one kerning pair between them.
    seed("BitmapFontFuzz", "font.fnt",
         std::string(
             "info face=\"Dash\" size=16 bold=0\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
             "page id=0 file=\"font.png\"\nchars count=2\n"
             "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0\n"
             "char id=66 x=10 y=0 width=9 height=12 xoffset=0 yoffset=2 xadvance=10 page=0\n"
             "kernings count=1\nkerning first=65 second=66 amount=-1\n"));

    // Frame dictionaries in the key sets of metadata formats 0, 2 and 3; the format 3 frame is
    // rotated and carries an alias.
    Value frame0 =
        Value::Dictionary{{"x", 0},       {"y", 0},       {"width", 8},         {"height", 8},
                          {"offsetX", 0}, {"offsetY", 0}, {"originalWidth", 8}, {"originalHeight", 8}};
    Value frame1 = Value::Dictionary{{"frame", "{{0,0},{8,8}}"},
                                     {"offset", "{0,0}"},
                                     {"rotated", false},
                                     {"sourceSize", "{8,8}"},
                                     {"sourceColorRect", "{{0,0},{8,8}}"}};
    Value frame3 = Value::Dictionary{{"textureRect", "{{8,0},{8,16}}"},
                                     {"spriteOffset", "{1,-1}"},
                                     {"textureRotated", true},
                                     {"spriteSourceSize", "{10,18}"},
                                     {"aliases", Value::Array{"alias.png"}}};
    for (auto [format, frame] : {std::pair{0, frame0}, std::pair{2, frame1}, std::pair{3, frame3}}) {
        // Both names share one frame dictionary in each list.
        Value list = Value::Dictionary{{"frames", Value::Dictionary{{"a.png", frame}, {"b.png", frame}}},
                                       {"metadata", Value::Dictionary{{"format", format}}}};
        seed("SpriteFrameListFuzz", "format" + std::to_string(format) + ".plist",
             plist(list, platform::PropertyListFormat::XML));
    }

    // Mixes integer values with a number written as a string and with negative size and duration
    // values.
    Value particles = Value::Dictionary{{"maxParticles", 20},        {"angle", 90},
                                        {"angleVariance", "10"},     {"duration", -1},
                                        {"emitterType", 0},          {"blendFuncSource", 770},
                                        {"blendFuncDestination", 1}, {"startColorRed", 1},
                                        {"startColorAlpha", 1},      {"startParticleSize", 8},
                                        {"finishParticleSize", -1},  {"gravityx", 0},
                                        {"gravityy", -50},           {"speed", 60},
                                        {"particleLifespan", 1},     {"textureFileName", "dot.png"}};
    seed("CCParticleSystemFuzz", "gravity.plist", plist(particles, platform::PropertyListFormat::XML));
    // The radial variant is a copy with the emitter type switched, radius and rotation keys added,
    // and a texture embedded as gzip inside base64; it is written in binary form.
    Value radial = particles;
    radial.set("emitterType", 1);
    radial.set("maxRadius", 40);
    radial.set("minRadius", 2);
    radial.set("rotatePerSecond", 90);
    Bytes dot = fixtures::makePNG(2, 2, fixtures::solid({255, 255, 255, 255}));
    radial.set("textureImageData", fixtures::base64Encode(fixtures::gzipBytes(dot)));
    seed("CCParticleSystemFuzz", "radial-embedded.bin", plist(radial, platform::PropertyListFormat::Binary));

    fixtures::TMXTileset tiles;
    // One map per compression of the layer data; the file name carries the enum's integer value.
    for (auto compression :
         {fixtures::TMXCompression::None, fixtures::TMXCompression::Gzip, fixtures::TMXCompression::Zlib}) {
        fixtures::TMXLayer layer;
        layer.compression = compression;
        std::string body = fixtures::tmxTilesetElement(tiles) + fixtures::tmxLayerElement(layer) +
                           "<objectgroup name=\"spawn\"><object name=\"a\" x=\"1\" y=\"2\"/></objectgroup>";
        seed("CCTMXMapInfoFuzz", "map" + std::to_string(int(compression)) + ".tmx",
             fixtures::tmxMapFile("orthogonal", 2, 2, 32, 32, body));
    }
    fixtures::TMXLayer zlibLayer;
    zlibLayer.compression = fixtures::TMXCompression::Zlib;
    // An isometric map that names an external tileset file; no such file is written.
    seed("CCTMXMapInfoFuzz", "external-tileset.tmx",
         fixtures::tmxMapFile("isometric", 2, 2, 32, 16,
                              fixtures::tmxTilesetReference("tiles.tsx", 1) +
                                  fixtures::tmxLayerElement(zlibLayer)));

    // 3000 bytes of a repeating ten-byte pattern.
    Bytes text(3000);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = std::uint8_t("park dash "[i % 10]);
    seed("InflateMemoryFuzz", "gzip", fixtures::gzipBytes(text));
    seed("InflateMemoryFuzz", "zlib", fixtures::zlibBytes(text));
    Bytes cut = fixtures::zlibBytes(text);
    // Half of a zlib stream, so inflating runs out of input partway.
    cut.resize(cut.size() / 2);
    seed("InflateMemoryFuzz", "zlib-cut", cut);
    // Base64 with leading spaces and line breaks, and one without padding.
    seed("InflateMemoryFuzz", "base64", "  cGFyayBk\n  YXNo\n");
    seed("InflateMemoryFuzz", "base64-unpadded", std::string("cGFyaw"));
}

// An object archived under a class name of another library with the given keys: this program does not
// link the toolkit, so its archives are written this way.
class Archived : public platform::Object, public platform::Coding {
public:
    Archived(std::string name, Value::Dictionary fields)
        : name_(std::move(name)), fields_(std::move(fields)) {}
    // The archive records name_ as the class, so any class name can be written without that class
    // being present.
    std::string_view className() const override { return name_; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override {
        for (const auto& [key, value] : fields_)
            coder.encodeValue(value, key);
    }
    // Refuses decoding, so these objects can only be written.
    bool initWithCoder(platform::KeyedUnarchiver&) override { return false; }

private:
    std::string name_;
    Value::Dictionary fields_;
};

Value archived(std::string name, Value::Dictionary fields) {
    return Value(platform::make<Archived>(std::move(name), std::move(fields)));
}

void toolkitArchives() {
    // Two launcher items, one with every key and one with fewer, archived as an array.
    Value launcher = Value::Array{
        archived("TTLauncherItem", {{"title", "Mail"},
                                    {"image", "bundle://mail.png"},
                                    {"URL", "app://mail"},
                                    {"style", "mailButton:"},
                                    {"canDelete", true}}),
        archived("TTLauncherItem", {{"title", "Notes"}, {"URL", "app://notes"}, {"canDelete", false}}),
    };
    seed("ToolkitArchiveFuzz", "launcher", platform::KeyedArchiver::archivedDataWithRootObject(launcher));

    auto text = [](const char* value) { return archived("TTStyledTextNode", {{"text", value}}); };
    // The same Value goes into both the node list and a second styled text below.
    Value shared = text(" shared tail");
    Value nodes = Value::Array{
        text("Meet "),
        archived("TTStyledBoldNode", {{"children", Value::Array{text("Ann")}}}),
        archived("TTStyledLinkNode",
                 {{"URL", "tt://map"}, {"className", "hot:"}, {"children", Value::Array{text("the park")}}}),
        archived("TTStyledLineBreakNode", {}),
        archived("TTStyledBlock",
                 {{"className", "box"},
                  {"children",
                   Value::Array{archived("TTStyledItalicNode", {{"children", Value::Array{text("i")}}}),
                                archived("TTStyledButtonNode", {{"URL", "tt://go"}})}}}),
        archived("TTStyledImageNode", {{"URL", "bundle://i.png"}, {"width", 20.0}, {"height", 10.0}}),
        shared,
    };
    // Table items, one of which nests a styled text that holds the node tree above.
    Value items = Value::Array{
        archived("TTTableStyledTextItem",
                 {{"URL", "tt://s"}, {"text", archived("TTStyledText", {{"nodes", nodes}})}}),
        archived("TTStyledText", {{"nodes", Value::Array{shared}}}),
        archived("TTTableMessageItem", {{"URL", "tt://m"},
                                        {"text", "body"},
                                        {"title", "Ann"},
                                        {"caption", "Re: lunch"},
                                        {"timestamp", platform::Date{1.7e9}}}),
        archived("TTTableControlItem", {{"caption", "Sound"}}),
    };
    seed("ToolkitArchiveFuzz", "items", platform::KeyedArchiver::archivedDataWithRootObject(items));
}

void archives() {
    // Registers the engine's archivable classes before a CCArray is archived.
    CCRegisterCodingClasses();
    auto inner = CCArray::array();
    auto outer = CCArray::array();
    // The same inner array is added twice, so the archive has one object referenced from two
    // places.
    outer->addObject(inner.get());
    outer->addObject(inner.get());
    seed("KeyedArchiveFuzz", "arrays", platform::KeyedArchiver::archivedDataWithRootObject(Value(outer)));
    seed(
        "KeyedArchiveFuzz", "values",
        platform::KeyedArchiver::archivedDataWithRootObject(Value::Dictionary{
            {"name", "park"}, {"list", Value::Array{1, 2.5, true, Value()}}, {"when", platform::Date{1e9}}}));
    // A score file built from the archiver's own encode calls and keys, without a root object.
    platform::KeyedArchiver scores;
    scores.encodeInt(12, "bestScore");
    scores.encodeInt(3, "runsPlayed");
    scores.encodeInt(4, "avgLoads");
    scores.encodeInt(30, "loadsCompleted");
    seed("ScoreFileFuzz", "scores.dat", scores.finishEncoding());
    seed("ScoreFileFuzz", "empty", Bytes{});
}

} // namespace

void toolkitFiles() {
    // Tags and entities, including a non-breaking space, an accented letter and an unknown entity.
    seed("MarkupStripFuzz", "markup.txt", std::string("<p>Fish &amp; <b>chips</b>&nbsp;&eacute;&zz;</p>"));
    // Query text with empty pairs, a key without a value, a value that holds '=' and percent
    // escapes.
    seed("MarkupStripFuzz", "query.txt", std::string("a=1&b=%41%20;;c&x=1=2&q=a%3Db%3F"));
    seed("URLCacheFuzz", "etag.txt", std::string("\"5d8c72a5edda8\""));
    std::vector<std::uint8_t> png = fixtures::makePNG(3, 2, fixtures::solid({0, 128, 255, 255}));
    seed("URLCacheFuzz", "image.png", Bytes(png.begin(), png.end()));
    // Inline, block, link, button and image tags, with an entity and a line break.
    seed("StyledTextFuzz", "markup.txt",
         std::string("a <b>bold</b> <i>it</i> <a href=\"http://h/\">go</a>&nbsp;<span class=\"c\">s</span>"
                     "<div>d<br/>e</div><p>p</p><button href=\"u\">B</button><img src=\"bundle://i.png\" "
                     "width=\"20\" height=\"10\"/>"));
    // Nested classed spans, plus images with and without a height, inside one block.
    seed("StyledTextFuzz", "boxes.txt",
         std::string(
             "<div class=\"p0\">a <span class=\"p2\">left <b>b</b></span><span class=\"p3\">right</span> "
             "text that wraps <span class=\"t\">styled inline text over lines</span><img class=\"p1\" "
             "src=\"u\" width=\"9\" height=\"9\"/><img class=\"p2\" src=\"v\" width=\"5\"/></div>"));
    // Plain text with a link-like word and both CRLF and LF line ends.
    seed("StyledTextFuzz", "plain.txt", std::string("one http://a.b/c two\r\nthree\n"));
}

int main(int argc, char** argv) {
    // Exit status 2 for a wrong argument count, and 1 for a failed setup or seed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    gOut = argv[1];
    // The fixture generators write under the sandbox home.
    char pattern[] = "/tmp/parkdash-seeds-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (!home) return 1;
    // Overwrites any value already set, so the fixtures use the new folder.
    setenv("PARKDASH_HOME", home, 1);
    // The fixture generators run only after the home has been set.
    propertyLists();
    images();
    sounds();
    fontsAndText();
    engineFiles();
    archives();
    toolkitArchives();
    toolkitFiles();
    // The temporary home is removed whatever happened, and only the seeds under gOut remain.
    platform::removeItem(home);
    if (!gOk) std::fprintf(stderr, "fuzz_seeds: some seeds could not be written\n");
    return gOk ? 0 : 1;
}
