/*
 * Builds tile-map fixtures as text. Small attribute writers are assembled into tileset, layer and
 * map elements. tmxData turns GIDs into little-endian bytes, optionally compresses them with
 * zlib's deflate, then base64-encodes them into wrapped lines. makeTilesetPNG paints an image
 * whose tile grid follows the same spacing and margin rules a loader would use to cut it.
 */
#include "tests/support/TMXFixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace fixtures {

namespace {

// Runs one whole deflate in a single Z_FINISH call. The output is sized from deflateBound plus
// slack so that one call can end the stream. EXPECT_EQ records a failure but does not stop, so a
// failed init still falls through to deflate.
std::vector<uint8_t> deflateStream(const std::vector<uint8_t>& bytes, int windowBits) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> out(deflateBound(&stream, uLong(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // total_out is the real compressed length; the rest of the oversized buffer is cut off.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string attribute(const char* name, const std::string& value) {
    // Values are inserted as given, with no XML escaping, so a quote inside a value ends the
    // attribute.
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string tilesetAttributes(const TMXTileset& t) {
    return attribute("name", t.name) + attribute("tilewidth", std::to_string(t.tileWidth)) +
           attribute("tileheight", std::to_string(t.tileHeight)) +
           attribute("spacing", std::to_string(t.spacing)) + attribute("margin", std::to_string(t.margin));
}

std::string tilesetBody(const TMXTileset& t) {
    return "  <image" + attribute("source", t.image) + attribute("width", std::to_string(t.imageWidth)) +
           attribute("height", std::to_string(t.imageHeight)) + "/>\n" + t.body;
}

} // namespace

std::string base64Encode(const std::vector<uint8_t>& bytes) {
    // Each full group of 3 bytes becomes 4 characters, 6 bits at a time from the top.
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out += alphabet[(v >> shift) & 63];
    }
    // A tail of 1 or 2 bytes pads with '='. For example, "M" (0x4D) gives indices 19 and 16,
    // producing "TQ==", and "Ma" gives "TWE=".
    if (size_t rest = bytes.size() - i) {
        uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& bytes) {
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of a zlib
    // one.
    return deflateStream(bytes, 15 + 16);
}

std::vector<uint8_t> zlibBytes(const std::vector<uint8_t>& bytes) {
    // Plain 15 window bits give the zlib header and Adler-32 trailer.
    return deflateStream(bytes, 15);
}

std::string tmxProperties(const std::vector<std::pair<std::string, std::string>>& properties) {
    // An empty list writes no element at all, so callers can always append the result.
    if (properties.empty()) return "";
    std::string out = "<properties>\n";
    for (const auto& [name, value] : properties)
        out += "  <property" + attribute("name", name) + attribute("value", value) + "/>\n";
    return out + "</properties>\n";
}

std::string tmxTilesetElement(const TMXTileset& tileset) {
    return "<tileset" + attribute("firstgid", std::to_string(tileset.firstGid)) + tilesetAttributes(tileset) +
           ">\n" + tilesetBody(tileset) + "</tileset>\n";
}

std::string tsxFile(const TMXTileset& tileset) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset" + tilesetAttributes(tileset) + ">\n" +
           tilesetBody(tileset) + "</tileset>\n";
}

std::string tmxTilesetReference(const std::string& source, uint32_t firstGid) {
    return "<tileset" + attribute("firstgid", std::to_string(firstGid)) + attribute("source", source) +
           "/>\n";
}

std::string tmxData(const std::vector<uint32_t>& gids, TMXCompression compression) {
    std::vector<uint8_t> bytes;
    // Each GID is written low byte first: 0x01020304 becomes 04 03 02 01.
    for (uint32_t gid : gids)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(gid >> shift));
    std::string label;
    if (compression == TMXCompression::Gzip) bytes = gzipBytes(bytes);
    if (compression == TMXCompression::Zlib) bytes = zlibBytes(bytes);
    // Both Gzip and Zlib get the same "gzip" attribute; only None omits it.
    if (compression != TMXCompression::None) label = attribute("compression", "gzip");
    std::string text = base64Encode(bytes), lines;
    // Every 40-character slice starts on a new line indented six spaces. For example, 100
    // characters give lines of 40, 40 and 20.
    for (size_t i = 0; i < text.size(); i += 40)
        lines += "\n      " + text.substr(i, 40);
    return "<data" + attribute("encoding", "base64") + label + ">" + lines + "\n    </data>\n";
}

std::string tmxLayerElement(const TMXLayer& layer) {
    return "<layer" + attribute("name", layer.name) + attribute("width", std::to_string(layer.width)) +
           attribute("height", std::to_string(layer.height)) + layer.attributes + ">\n" + layer.body +
           "    " + tmxData(layer.gids, layer.compression) + "</layer>\n";
}

std::string tmxMapFile(const std::string& orientation, int width, int height, int tileWidth, int tileHeight,
                       const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map" + attribute("version", "1.0") +
           attribute("orientation", orientation) + attribute("width", std::to_string(width)) +
           attribute("height", std::to_string(height)) + attribute("tilewidth", std::to_string(tileWidth)) +
           attribute("tileheight", std::to_string(tileHeight)) + ">\n" + body + "</map>\n";
}

std::vector<uint8_t> makeTilesetPNG(const TMXTileset& t, const std::vector<Rgba8>& colours) {
    int stepX = t.tileWidth + t.spacing, stepY = t.tileHeight + t.spacing;
    // Columns count whole tiles between the margins. For example, a 70-pixel image with 32-pixel
    // tiles, spacing 2 and margin 1 gives (70 − 2 + 2) / 34 = 2.
    int columns = (t.imageWidth - 2 * t.margin + t.spacing) / stepX;
    return makePNG(t.imageWidth, t.imageHeight, [&](int x, int y, int, int) {
        int cx = x - t.margin, cy = y - t.margin;
        // Margin pixels, and pixels that fall in the spacing after a tile, stay transparent.
        if (cx < 0 || cy < 0 || cx % stepX >= t.tileWidth || cy % stepY >= t.tileHeight)
            return Rgba8{0, 0, 0, 0};
        // A partial column at the right edge is left transparent, so the index never counts a tile
        // the loader would not cut.
        if (cx / stepX >= columns) return Rgba8{0, 0, 0, 0};
        size_t index = size_t(cy / stepY) * size_t(columns) + size_t(cx / stepX);
        // Colours repeat when there are more tiles than colours.
        return colours[index % colours.size()];
    });
}

} // namespace fixtures
