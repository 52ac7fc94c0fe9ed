// The UI over the game window: the per-frame check whether anything changed, and a full redraw of the
// screen with an alert up (what the overlay pays once per change), at the phone's two scales.
#include <benchmark/benchmark.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

struct AlertScreen {
    AlertScreen() {
        RunLoop::main().adoptCurrentThread();
        game = makeView<Window>(Screen::mainScreen()->bounds());
        game->addSubview(makeView<View>(game->bounds()).get());
        game->makeKeyAndVisible();
        alert = make<AlertView>();
        alert->initWithTitle("Game Over", "You scored 12 loads.", nullptr, "Menu", {"Play Again"});
        alert->show();
    }
    ~AlertScreen() {
        AlertView::resetVisibleAlerts();
        RunLoop::main().reset();
        Application::resetSharedApplication();
    }
    Ref<Window> game;
    Ref<AlertView> alert;
};

void BM_ScreenSignature(benchmark::State& state) {
    AlertScreen screen;
    for (auto _ : state)
        benchmark::DoNotOptimize(Renderer::screenSignature());
}
BENCHMARK(BM_ScreenSignature);

void BM_RenderScreenWithAlert(benchmark::State& state) {
    AlertScreen screen;
    float scale = float(state.range(0));
    for (auto _ : state) {
        screen.alert->setNeedsDisplay();
        benchmark::DoNotOptimize(Renderer::renderScreen(scale));
    }
}
BENCHMARK(BM_RenderScreenWithAlert)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
