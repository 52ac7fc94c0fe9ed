// Texture preparation and atlas bookkeeping: the 16-bit conversion that runs once per image, and the block
// moves of inserting and removing quads at the front of a nearly full atlas.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "platform/gl/GLContext.h"

namespace {

void BM_ConvertToRGBA4444(benchmark::State& state) {
    // Square images with the argument as the side: 256 gives 65,536 pixels and 1024 gives
    // 1,048,576.
    const size_t pixels = size_t(state.range(0)) * size_t(state.range(0));
    std::vector<uint8_t> rgba(pixels * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i * 31);
    std::vector<uint16_t> out(pixels);
    for (auto _ : state) {
        CCTexture2D::convertPixels(rgba.data(), pixels, CCPixelFormatRGBA4444, out.data());
        // Keeps the compiler from dropping the writes to out, since nothing reads them.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pixels));
}
BENCHMARK(BM_ConvertToRGBA4444)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_AtlasInsertAndRemoveAtFront(benchmark::State& state) {
    platform::Ref<platform::GLContext> context = platform::GLContext::make();
    if (!context || !platform::GLContext::setCurrentContext(context.get())) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        // The atlas lives in its own block so it is destroyed while the context is still current.
        auto atlas = CCTextureAtlas::textureAtlasWithTexture(nullptr, CCTextureAtlas::kMaxQuadsPerDraw);
        ccV3F_C4B_T2F_Quad quad{};
        for (unsigned i = 0; i < unsigned(state.range(0)); ++i)
            atlas->updateQuad(quad, i);
        for (auto _ : state) {
            // With range(0) quads written first (1000 or 16000), inserting at index 0 moves every
            // quad behind it. The removal moves them back, so each iteration starts from the same
            // atlas.
            atlas->insertQuad(quad, 0);
            atlas->removeQuadAtIndex(0);
        }
    }
    platform::GLContext::setCurrentContext(nullptr);
}
BENCHMARK(BM_AtlasInsertAndRemoveAtFront)->Arg(1000)->Arg(16000);

} // namespace
