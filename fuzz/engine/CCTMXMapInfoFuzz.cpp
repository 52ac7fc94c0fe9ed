// libFuzzer entry for the tile-map reader: the input is one map file, read from a private temporary folder
// (a tileset file it names is looked for there and is normally missing, which the reader refuses).
//
// Seeds: small maps written with tests/support/TMXFixtures (orientations, inline and external tilesets,
// raw, gzip and zlib layer data, object groups, properties on every owner), one file per seed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/CCTMXXMLParser.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tmx-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    const std::string path = folder + "/map.tmx";
    if (!platform::writeFileAtomically(path, data, size)) return 0;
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
    return 0;
}
