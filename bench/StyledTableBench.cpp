// A table of 200 rows of the toolkit's styled text (bold and italic pieces, a link, an image box) in a
// 320 x 480 portrait screen at scale 2, each cell drawing its text in drawRect: the first frame (every
// row in view drawn, its text laid out) against a scroll step that shows no new row (the cells' kept
// pixels composited again).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTStyledImageNode.h"
#include "uitoolkit/style/TTStyledText.h"

using namespace platform;

namespace {

constexpr int kRows = 200;
constexpr float kRowHeight = 60, kInset = 8;
int cellDraws = 0; // drawRect calls of the cells, reported per frame

class StyledCell : public TableViewCell {
public:
    void setText(TTStyledText* text) {
        text_.reset(text);
        setNeedsDisplay();
    }
    void drawRect(Rect rect) override {
        TableViewCell::drawRect(rect);
        ++cellDraws;
        if (text_) text_->drawAtPoint(Point{kInset, kInset});
    }

private:
    Ref<TTStyledText> text_;
};

class StyledRows : public Object, public TableViewDataSource {
public:
    StyledRows() {
        // A small image for every row's image box.
        beginImageContext(Size{16, 16}, false, 2);
        GraphicsContext* gc = GraphicsContext::current();
        gc->setFillColor(0.2f, 0.5f, 0.9f, 1);
        gc->fillEllipseInRect(Rect{{1, 1}, {14, 14}});
        Ref<Image> dot = imageFromCurrentImageContext();
        endImageContext();
        for (int row = 0; row < kRows; ++row) {
            std::string n = std::to_string(row);
            Ref<TTStyledText> text = TTStyledText::textFromXHTML(
                "<b>Park " + n +
                "</b> opens at <i>nine</i>: <img src=\"bench://dot\" width=\"16\" height=\"16\"/> "
                "see <a href=\"tt://park/" +
                n + "\">its paths</a> and the toilets by the pond.");
            for (TTStyledNode* node = text->rootNode(); node; node = node->nextSibling())
                if (auto* image = dynamic_cast<TTStyledImageNode*>(node)) image->setImage(dot.get());
            text->setWidth(320 - 2 * kInset);
            texts.push_back(text);
        }
    }
    int tableViewNumberOfRowsInSection(TableView*, int) override { return kRows; }
    Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView* table, IndexPath path) override {
        Ref<TableViewCell> cell = table->dequeueReusableCellWithIdentifier("styled");
        if (!cell) {
            Ref<StyledCell> made = make<StyledCell>();
            made->initWithStyle(TableViewCellStyle::Default, "styled");
            cell = made;
        }
        static_cast<StyledCell*>(cell.get())->setText(texts[path.row].get());
        return cell;
    }
    std::vector<Ref<TTStyledText>> texts;
};

struct StyledTableScreen {
    StyledTableScreen() {
        RunLoop::main().adoptCurrentThread();
        Screen::mainScreen()->setBounds(Rect{{0, 0}, {320, 480}});
        Screen::mainScreen()->setScale(2);
        TTStyleSheet::setGlobalStyleSheet(make<TTDefaultStyleSheet>().get());
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        rows = make<StyledRows>();
        table = makeView<TableView>(window->bounds());
        table->setRowHeight(kRowHeight);
        table->setDataSource(rows.get());
        window->addSubview(table.get());
        // Eight rows and a half in view, rows 0 to 8 whole or in part, at both offsets.
        table->setContentOffset(Point{0, 30});
        frame();
    }
    ~StyledTableScreen() {
        table = nullptr;
        window = nullptr;
        rows = nullptr;
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        RunLoop::main().reset();
        Application::resetSharedApplication();
        Screen::resetMainScreen();
    }
    Ref<Image> frame() { return Renderer::renderScreen(Screen::mainScreen()->scale()); }

    Ref<Window> window;
    Ref<StyledRows> rows;
    Ref<TableView> table;
};

void BM_StyledTableFirstFrame(benchmark::State& state) {
    StyledTableScreen screen;
    cellDraws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // As when the rows first came into view: no kept pixels, no text layout.
        Renderer::discardBackingStores();
        for (auto& text : screen.rows->texts)
            text->setNeedsLayout();
        state.ResumeTiming();
        benchmark::DoNotOptimize(screen.frame());
    }
    state.counters["cellDraws"] = benchmark::Counter(cellDraws, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StyledTableFirstFrame)->Unit(benchmark::kMillisecond);

void BM_StyledTableScrollStep(benchmark::State& state) {
    StyledTableScreen screen;
    cellDraws = 0;
    bool down = false;
    for (auto _ : state) {
        // One point down or back up: the same rows stay in view.
        down = !down;
        screen.table->setContentOffset(Point{0, down ? 31.0f : 30.0f});
        benchmark::DoNotOptimize(screen.frame());
    }
    state.counters["cellDraws"] = benchmark::Counter(cellDraws, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StyledTableScrollStep)->Unit(benchmark::kMillisecond);

} // namespace
