// Drawing many moving sprites from one sheet, batched and self-rendered, on the headless GL context. One
// iteration is one frame: every sprite moves, the tree is drawn, and GL finishes the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/Support/CGPointExtension.h"
#include "engine/ccMacros.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLES.h"

using platform::Ref;

namespace {

constexpr int kWidth = 480, kHeight = 320;
// Quads one batch node can hold: the atlas indexes its vertices with 16 bits.
constexpr int kQuadsPerBatch = int(CCTextureAtlas::kMaxCapacity);

// The headless context, drawing into an offscreen framebuffer with the engine's default GL state.
struct Surface {
    Surface() {
        context = platform::GLContext::make();
        if (!context || !platform::GLContext::setCurrentContext(context.get())) return;
        glGenFramebuffersOES(1, &framebuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glGenRenderbuffersOES(1, &renderbuffer);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffer);
        glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGBA8_OES, kWidth, kHeight);
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     renderbuffer);
        ready = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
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
    }
    Ref<platform::GLContext> context;
    GLuint framebuffer = 0, renderbuffer = 0;
    bool ready = false;
};

Surface& surface() {
    static Surface s;
    return s;
}

// A 256 x 256 sheet of sixteen 64 x 64 frames, each its own colour.
Ref<CCTexture2D> makeSheet() {
    std::vector<uint8_t> pixels(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            int frame = (y / 64) * 4 + x / 64;
            uint8_t* p = &pixels[(size_t(y) * 256 + x) * 4];
            p[0] = uint8_t(frame * 16), p[1] = uint8_t(x), p[2] = uint8_t(y), p[3] = 255;
        }
    auto texture = platform::make<CCTexture2D>();
    if (!texture->initWithData(pixels.data(), CCPixelFormatRGBA8888, 256, 256, CGSizeMake(256, 256)))
        return nullptr;
    return texture;
}

struct Scene {
    Ref<CCNode> root;
    std::vector<CCSprite*> sprites;
    std::vector<CGPoint> homes;
};

Scene buildScene(CCTexture2D* sheet, int count, bool batched) {
    Scene scene;
    scene.root = CCNode::node();
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    CCNode* parent = scene.root.get();
    for (int i = 0; i < count; ++i) {
        if (batched && i % kQuadsPerBatch == 0) {
            auto batch =
                CCSpriteBatchNode::batchNodeWithTexture(sheet, unsigned(std::min(count - i, kQuadsPerBatch)));
            scene.root->addChild(batch.get());
            parent = batch.get();
        }
        int frame = i % 16;
        auto sprite = CCSprite::spriteWithTexture(
            sheet, CGRectMake(float(frame % 4 * 64), float(frame / 4 * 64), 16, 16));
        CGPoint home = ccp(float(next() % kWidth), float(next() % kHeight));
        sprite->setPosition(home);
        parent->addChild(sprite.get());
        scene.sprites.push_back(sprite.get());
        scene.homes.push_back(home);
    }
    return scene;
}

void drawSprites(benchmark::State& state, bool batched) {
    if (!surface().ready) {
        state.SkipWithError("no headless OpenGL ES 1.1 context");
        return;
    }
    Ref<CCTexture2D> sheet = makeSheet();
    const int count = int(state.range(0));
    Scene scene = buildScene(sheet.get(), count, batched);

    int frame = 0;
    for (auto _ : state) {
        const float dx = float(frame % 32), dy = float((frame * 3) % 32);
        for (size_t i = 0; i < scene.sprites.size(); ++i)
            scene.sprites[i]->setPosition(ccp(scene.homes[i].x + dx, scene.homes[i].y + dy));
        glClear(GL_COLOR_BUFFER_BIT);
        scene.root->visit();
        glFinish();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["sprites"] = double(count);
}

void BM_SpritesBatched(benchmark::State& state) {
    drawSprites(state, true);
}
BENCHMARK(BM_SpritesBatched)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SpritesSelfRendered(benchmark::State& state) {
    drawSprites(state, false);
}
BENCHMARK(BM_SpritesSelfRendered)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
