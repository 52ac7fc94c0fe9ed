// Grid effects on the headless GL context: one update of an effect over its whole grid (the vertices are
// rewritten in place, nothing is allocated), and one draw of a grid's mesh (one indexed draw call).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/CCGrid.h"
#include "engine/CCGrid3DEffects.h"
#include "engine/CCNode.h"
#include "engine/CCPageTurn3D.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTiledGridEffects.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLES.h"

using platform::Ref;

namespace {

// The headless context, current, drawing into an offscreen framebuffer of the window's size.
struct GridSurface {
    // ready ends true only when the context is current, the framebuffer is complete and the
    // texture loads; an early return leaves it false, and every benchmark then skips.
    GridSurface() {
        context = platform::GLContext::make();
        if (!context || !platform::GLContext::setCurrentContext(context.get())) return;
        GLuint framebuffer = 0, renderbuffer = 0;
        glGenFramebuffersOES(1, &framebuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glGenRenderbuffersOES(1, &renderbuffer);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffer);
        // 480 × 320 matches the viewport and the orthographic projection below, so one unit is one
        // pixel.
        glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGBA8_OES, 480, 320);
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     renderbuffer);
        ready = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
        glViewport(0, 0, 480, 320);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The deep z range keeps vertices that the 3D effects move in depth inside the clip
        // volume.
        glOrthof(0, 480, 0, 320, -1024, 1024);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // A 512 × 512 power-of-two texture with every byte 128, of which the 480 × 320 content
        // size marks the part in use.
        std::vector<uint8_t> pixels(512 * 512 * 4, 128);
        texture = platform::make<CCTexture2D>();
        if (!texture->initWithData(pixels.data(), CCPixelFormatRGBA8888, 512, 512, CGSizeMake(480, 320)))
            ready = false;
    }
    Ref<platform::GLContext> context;
    Ref<CCTexture2D> texture;
    bool ready = false;
};

GridSurface& gridSurface() {
    // Built on first use and shared by every benchmark in this file, so the context and texture
    // are made once.
    static GridSurface s;
    return s;
}

// A node carrying an active grid of `size` on the window-sized texture, granted reuse so that actions keep
// it (a start without a director's window could not make one of its own).
template <class Grid> Ref<CCNode> nodeWithGrid(ccGridSize size) {
    auto node = CCNode::node();
    Ref<Grid> grid = Grid::gridWithSize(size, gridSurface().texture.get(), false);
    node->setGrid(grid.get());
    grid->setActive(true);
    grid->setReuseGrid(1 << 30);
    return node;
}

template <class Grid> void updates(benchmark::State& state, CCGridAction* action) {
    if (!gridSurface().ready) {
        state.SkipWithError("no headless OpenGL ES 1.1 context");
        return;
    }
    // The grid takes the action's own size, so it has exactly the vertices the action rewrites.
    Ref<CCNode> node = nodeWithGrid<Grid>(action->gridSize());
    action->startWithTarget(node.get());
    float t = 0;
    for (auto _ : state) {
        action->update(t);
        // t climbs by 1/64, which float holds exactly, from 0 to 1.0 in 64 steps and then wraps to
        // 0, so every 65 updates cover the whole effect once.
        t = t >= 1 ? 0 : t + 1.0f / 64;
        // Forces the vertex writes to count as visible, so the update loop cannot be dropped.
        benchmark::ClobberMemory();
    }
    const ccGridSize size = action->gridSize();
    // Items are grid cells: at 15 columns the grid is 15 × 10, so each iteration counts 150.
    state.SetItemsProcessed(state.iterations() * size.x * size.y);
}

void BM_Waves3DUpdate(benchmark::State& state) {
    const int columns = int(state.range(0));
    // Rows are columns * 2 / 3 in integer math, 15 → 10, 48 → 32 and 240 → 160, keeping the
    // screen's 3:2 shape.
    auto waves = CCWaves3D::actionWithWaves(5, 20, ccg(columns, columns * 2 / 3), 1);
    updates<CCGrid3D>(state, waves.get());
}
BENCHMARK(BM_Waves3DUpdate)->Arg(15)->Arg(48)->Arg(240);

void BM_PageTurnUpdate(benchmark::State& state) {
    auto turn = CCPageTurn3D::actionWithSize(ccg(16, 12), 1);
    updates<CCGrid3D>(state, turn.get());
}
BENCHMARK(BM_PageTurnUpdate);

void BM_FadeOutTRTilesUpdate(benchmark::State& state) {
    auto fade = CCFadeOutTRTiles::actionWithSize(ccg(18, 12), 1);
    updates<CCTiledGrid3D>(state, fade.get());
}
BENCHMARK(BM_FadeOutTRTilesUpdate);

void BM_TurnOffTilesUpdate(benchmark::State& state) {
    auto turnOff = CCTurnOffTiles::actionWithSize(ccg(18, 12), 1);
    updates<CCTiledGrid3D>(state, turnOff.get());
}
BENCHMARK(BM_TurnOffTilesUpdate);

void BM_GridBlit(benchmark::State& state) {
    if (!gridSurface().ready) {
        state.SkipWithError("no headless OpenGL ES 1.1 context");
        return;
    }
    const int columns = int(state.range(0));
    // The grid is built once and the texture bound once, so only the clear, the draw and the wait
    // are timed.
    auto grid = CCGrid3D::gridWithSize(ccg(columns, columns * 2 / 3), gridSurface().texture.get(), false);
    glBindTexture(GL_TEXTURE_2D, gridSurface().texture->name());
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        grid->blit();
        // Waiting for GL to finish puts the rendering into the real-time measure, not just the
        // issuing of the call.
        glFinish();
    }
}
BENCHMARK(BM_GridBlit)->Arg(15)->Arg(48)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
