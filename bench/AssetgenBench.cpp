// The asset generator runs in every build: drawing a level at 2x, the persons' sheet, and the whole bundle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Files.h"
#include "tools/assetgen/Bundle.h"
#include "tools/assetgen/Figures.h"
#include "tools/assetgen/Levels.h"

namespace {

// Draws the background of levels 1 to 5 (range(0)) on a 480 by 320 canvas with a third argument of
// 2; a new canvas each pass means its setup is timed too.
void BM_DrawLevelBackground2x(benchmark::State& state) {
    for (auto _ : state) {
        assetgen::Canvas canvas(480, 320, 2);
        assetgen::drawLevelBackground(canvas.cr(), int(state.range(0)));
        // Keeps the drawing from being optimised away.
        benchmark::DoNotOptimize(canvas.surface());
    }
}
BENCHMARK(BM_DrawLevelBackground2x)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_DrawWalkFrame2x(benchmark::State& state) {
    for (auto _ : state) {
        assetgen::Canvas canvas(34, 34, 2);
        // range(0) runs from 0 to 2, as set by DenseRange below.
        assetgen::drawPerson(canvas.cr(), 34, int(state.range(0)), 0.25, false);
        benchmark::DoNotOptimize(canvas.surface());
    }
}
BENCHMARK(BM_DrawWalkFrame2x)->DenseRange(0, 2);

void BM_WriteWholeBundle(benchmark::State& state) {
    std::string root = (std::filesystem::temp_directory_path() / "parkdash-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so on success root names the new folder.
    if (!mkdtemp(root.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // Every pass writes into the same bundle folder under root.
    for (auto _ : state)
        if (!assetgen::writeBundle(root + "/bundle")) state.SkipWithError("the generator failed");
    platform::removeItem(root);
}
// Three fixed iterations, since each one writes the whole bundle.
BENCHMARK(BM_WriteWholeBundle)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
