// Tile maps on the headless GL context: a generated 120 × 120 map of 32-pixel tiles in two gzip layers (one
// full, one a fifth filled), loaded from its file; one frame of the whole map; and 1,000 cell edits
// (inserts, removals and changes at seeded random cells), which shift only the cell-index array and the
// quads behind the edited cell.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/CCTMXTiledMap.h"
#include "engine/CCTextureCache.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Files.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLES.h"
#include "platform/ui/Image.h"

using platform::Ref;

namespace {

constexpr int kWidth = 480, kHeight = 320;
// Cells per map side. layerElement and the map XML write 120 as literal text, so all three must
// change together.
constexpr int kCells = 120;

// Standard base64: each 3 bytes become 4 characters of 6 bits each. A last group of 1 byte ends in
// two '=' and a last group of 2 bytes in one '='. Empty input gives an empty string.
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    // Window bits of 15 + 16 ask zlib for a gzip header and trailer instead of a zlib stream,
    // matching the compression the layer element declares.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer for the worst case, so one deflate call with Z_FINISH can take
    // all the input; the vector is then cut down to total_out.
    std::vector<uint8_t> out(deflateBound(&stream, uLong(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string layerElement(const std::string& name, const std::vector<uint32_t>& gids) {
    std::vector<uint8_t> bytes;
    // Each gid is written as 4 bytes, low byte first: gid 3 becomes 03 00 00 00, so a 120 × 120
    // layer is 57,600 bytes before compression.
    for (uint32_t gid : gids)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(gid >> shift));
    return "<layer name=\"" + name + "\" width=\"120\" height=\"120\"><data encoding=\"base64\" " +
           "compression=\"gzip\">" + base64(gzip(bytes)) + "</data></layer>\n";
}

// The context with an offscreen framebuffer, and the map's files in a temporary folder removed at exit.
struct Fixture {
    // ready ends true only if every step succeeds. Each early return leaves it false, and loadMap
    // then skips.
    Fixture() {
        context = platform::GLContext::make();
        if (!context || !platform::GLContext::setCurrentContext(context.get())) return;
        GLuint framebuffer = 0, renderbuffer = 0;
        glGenFramebuffersOES(1, &framebuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glGenRenderbuffersOES(1, &renderbuffer);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffer);
        glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGBA8_OES, kWidth, kHeight);
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     renderbuffer);
        if (glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES) return;
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrthof(0, kWidth, 0, kHeight, -1024, 1024);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);

        // mkdtemp creates the folder and replaces the trailing XXXXXX in place. folder is set only
        // after it succeeds, so the destructor removes it even when a later step fails.
        char pattern[] = "/tmp/parkdash-tilemap-bench-XXXXXX";
        if (!mkdtemp(pattern)) return;
        folder = pattern;
        // A 64 × 64 tileset of four 32-pixel tiles.
        std::vector<uint8_t> pixels(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &pixels[size_t(y * 64 + x) * 4];
                // Red steps at x = 32 and green steps at y = 32, giving four flat tiles in the
                // four quadrants.
                p[0] = x < 32 ? 200 : 40, p[1] = y < 32 ? 180 : 60, p[2] = 90, p[3] = 255;
            }
        auto image =
            platform::Image::imageWithPixels(std::move(pixels), 64, 64, platform::ImagePixelFormat::RGBA8);
        if (!image || !platform::writeFileAtomically(folder + "/tiles.png", image->pngRepresentation().data(),
                                                     image->pngRepresentation().size()))
            return;

        // A fixed seed, so every run generates the same map.
        std::mt19937 random(120);
        std::vector<uint32_t> ground(kCells * kCells), props(kCells * kCells, 0);
        for (uint32_t& gid : ground)
            gid = 1 + random() % 4;
        for (uint32_t& gid : props)
            if (random() % 5 == 0) gid = 1 + random() % 4;
        std::string map =
            "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\"120\" "
            "height=\"120\" tilewidth=\"32\" tileheight=\"32\">\n"
            "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"32\" tileheight=\"32\">"
            "<image source=\"tiles.png\" width=\"64\" height=\"64\"/></tileset>\n" +
            layerElement("ground", ground) + layerElement("props", props) + "</map>\n";
        ready = platform::writeFileAtomically(folder + "/map.tmx", std::string_view(map));
    }
    ~Fixture() {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    std::string mapPath() const { return folder + "/map.tmx"; }

    Ref<platform::GLContext> context;
    std::string folder;
    bool ready = false;
};

// Built once on first use and shared by the three benchmarks; its destructor deletes the folder at
// exit.
Fixture& fixture() {
    static Fixture f;
    return f;
}

Ref<CCTMXTiledMap> loadMap(benchmark::State& state) {
    if (!fixture().ready) {
        state.SkipWithError("no headless OpenGL ES 1.1 context or no temporary folder");
        return nullptr;
    }
    Ref<CCTMXTiledMap> map = CCTMXTiledMap::tiledMapWithTMXFile(fixture().mapPath());
    if (!map) state.SkipWithError("the generated map was refused");
    return map;
}

void BM_TileMapLoad(benchmark::State& state) {
    // A first load checks that the map can be read and skips if it cannot. The timed loop then
    // times full loads from the file.
    if (!loadMap(state)) return;
    for (auto _ : state) {
        Ref<CCTMXTiledMap> map = CCTMXTiledMap::tiledMapWithTMXFile(fixture().mapPath());
        benchmark::DoNotOptimize(map.get());
    }
}
BENCHMARK(BM_TileMapLoad)->Unit(benchmark::kMillisecond);

void BM_TileMapFrame(benchmark::State& state) {
    Ref<CCTMXTiledMap> map = loadMap(state);
    if (!map) return;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        map->visit();
        glFinish();
    }
}
BENCHMARK(BM_TileMapFrame)->Unit(benchmark::kMicrosecond);

void BM_TileMapThousandEdits(benchmark::State& state) {
    Ref<CCTMXTiledMap> map = loadMap(state);
    if (!map) return;
    CCTMXLayer* props = map->layerNamed("props");
    std::mt19937 random(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            props->setTileGID(random() % 5, CGPointMake(float(random() % kCells), float(random() % kCells)));
    }
    // Items count single edits, 1000 per iteration.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TileMapThousandEdits)->Unit(benchmark::kMicrosecond);

} // namespace
