// Writers of small tile-map fixtures: the compressed and encoded layer data, map (TMX) and tileset (TSX)
// files, and tileset images cut into solid-colour tiles. Also the byte encoders other fixtures share
// (base64, gzip and zlib streams).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ImageFixtures.h"

namespace fixtures {

std::string base64Encode(const std::vector<uint8_t>& bytes);
// Whole streams of `bytes` with a gzip or a zlib header.
std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> zlibBytes(const std::vector<uint8_t>& bytes);

enum class TMXCompression { None, Gzip, Zlib };

// "<properties>" with one "<property>" per pair; "" for none.
std::string tmxProperties(const std::vector<std::pair<std::string, std::string>>& properties);

struct TMXTileset {
    std::string name = "tiles";
    uint32_t firstGid = 1;
    int tileWidth = 32, tileHeight = 32;
    int spacing = 0, margin = 0;
    std::string image = "tiles.png";
    int imageWidth = 64, imageHeight = 64;
    // Written inside the element after the image ("<tile>" elements).
    std::string body;
};

// The inline "<tileset>" element.
std::string tmxTilesetElement(const TMXTileset& tileset);
// A whole tileset file: its root element carries no "firstgid".
std::string tsxFile(const TMXTileset& tileset);
// The "<tileset>" element that refers to a tileset file.
std::string tmxTilesetReference(const std::string& source, uint32_t firstGid);

// "<data>" of the GIDs, little-endian, base64 over lines of 40 characters with indentation. A Zlib stream
// is labelled "gzip" as the format asks (the inflater detects the header).
std::string tmxData(const std::vector<uint32_t>& gids, TMXCompression compression);

struct TMXLayer {
    std::string name = "layer";
    int width = 2, height = 2;
    std::vector<uint32_t> gids{1, 2, 3, 4};
    TMXCompression compression = TMXCompression::Gzip;
    // Added to the element's attributes (" visible=\"0\"").
    std::string attributes;
    // Written before the data ("<properties>").
    std::string body;
};

std::string tmxLayerElement(const TMXLayer& layer);

// A whole map file around `body`.
std::string tmxMapFile(const std::string& orientation, int width, int height, int tileWidth, int tileHeight,
                       const std::string& body);

// A tileset image for `tileset`: its margin and spacing transparent, tile i (row-major) solid colours[i
// % colours.size()].
std::vector<uint8_t> makeTilesetPNG(const TMXTileset& tileset, const std::vector<Rgba8>& colours);

} // namespace fixtures
