// libFuzzer entry for the tile-map reader: the input is one map file, read from a private temporary folder
// and built into a tiled map, as the game loads one. Beside it lies "tiles.png", a white 64 × 64 image
// (four tiles of 32 pixels), so that maps naming it build their layers; a tileset file it names is normally
// missing, which the reader refuses. A map is made or refused with a log line, never an assertion.
//
// Seeds: small maps written with tests/support/TMXFixtures (orientations, inline and external tilesets,
// raw, gzip and zlib layer data, object groups, properties on every owner), one file per seed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/CCTMXTiledMap.h"
#include "engine/CCTMXXMLParser.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/engine/FuzzGL.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"

namespace {

// Written once per process beside the inputs.
bool writeTilesetImage() {
    static const bool written = [] {
        std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        auto image =
            platform::Image::imageWithPixels(std::move(pixels), 64, 64, platform::ImagePixelFormat::RGBA8);
        std::vector<uint8_t> png = image ? image->pngRepresentation() : std::vector<uint8_t>();
        return !png.empty() && fuzzing::writeTo(fuzzing::folder() + "/tiles.png", png.data(), png.size());
    }();
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzing::writeInput("map.tmx", data, size);
    if (path.empty()) return 0;
    platform::LogCapture quiet;
    platform::Ref<CCTMXMapInfo> info = CCTMXMapInfo::formatWithTMXFile(path);
    if (info) {
        // A kept tile array covers its whole layer.
        for (const auto& layer : info->layers()) {
            if (!layer->tiles()) continue;
            size_t cells = size_t(layer->layerSize().width) * size_t(layer->layerSize().height);
            volatile uint32_t sum = 0;
            for (size_t i = 0; i < cells; ++i)
                sum = sum + layer->tiles()[i];
        }
    }
    if (!info || !fuzzing::haveGL() || !writeTilesetImage()) return 0;

    const size_t logged = quiet.lines().size();
    platform::Ref<CCTMXTiledMap> map = CCTMXTiledMap::tiledMapWithTMXFile(path);
    // A refusal says why.
    if (!map && quiet.lines().size() == logged) std::abort();
    if (!map || !map->children()) return 0;
    // The first cell of each layer, as a plain quad and as a sprite.
    for (CCNode* child : map->children()->as<CCNode>()) {
        auto* layer = dynamic_cast<CCTMXLayer*>(child);
        if (!layer || layer->layerSize().width < 1 || layer->layerSize().height < 1) continue;
        const CGPoint first = CGPointMake(0, 0);
        if (layer->tileGIDAt(first)) layer->tileAt(first);
    }
    return 0;
}
