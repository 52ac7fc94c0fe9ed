// Styled text from untrusted bytes: any input parses as markup and as plain text, with and without line
// breaks and addresses, and lays out at widths 0 (no limit) and 100, hit-tests and draws, without a crash,
// a hang or a leak; the node list it gives writes out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTBoxStyle.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/style/TTStyledText.h"
#include "uitoolkit/style/TTTextStyle.h"
#include "uitoolkit/style/TTStyledTextParser.h"

namespace {

// Class names "p0" to "p3" name boxes of each position, with margins and padding; "t" a text style.
class FuzzSheet : public TTStyleSheet {
public:
    FuzzSheet() {
        addStyleOperation<FuzzSheet>("p0", &FuzzSheet::p0);
        addStyleOperation<FuzzSheet>("p1", &FuzzSheet::p1);
        addStyleOperation<FuzzSheet>("p2", &FuzzSheet::p2);
        addStyleOperation<FuzzSheet>("p3", &FuzzSheet::p3);
        addStyleOperation<FuzzSheet>("t", &FuzzSheet::t);
        addStyleOperation<FuzzSheet>("linkText:", &FuzzSheet::t);
    }
    platform::Ref<TTStyle> box(int position) {
        return TTBoxStyle::styleWithMargin(platform::EdgeInsets{1, 2, 3, 4}, platform::EdgeInsets{2, 3, 4, 5},
                                           platform::Size{0, 30}, position, nullptr);
    }
    platform::Ref<TTStyle> p0() { return box(0); }
    platform::Ref<TTStyle> p1() { return box(1); }
    platform::Ref<TTStyle> p2() { return box(2); }
    platform::Ref<TTStyle> p3() { return box(3); }
    platform::Ref<TTStyle> t() {
        return TTTextStyle::styleWithFont(platform::Font::fontWithName("Courier", 14).get(), box(0).get());
    }
};

void layOutAndDraw(TTStyledText* text) {
    static platform::Ref<platform::Font> font = platform::Font::fontWithName("Courier", 10);
    text->setFont(font.get());
    for (float width : {0.f, 100.f}) {
        text->setWidth(width);
        float height = text->height();
        if (!std::isfinite(height) || height < 0) std::abort();
        text->hitTest(platform::Point{5, 5});
        text->hitTest(platform::Point{50, height / 2});
        platform::beginImageContext(platform::Size{64, 64});
        text->drawAtPoint(platform::Point{0, 0});
        platform::endImageContext();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    static bool sheetInstalled = [] {
        TTStyleSheet::setGlobalStyleSheet(platform::make<FuzzSheet>().get());
        return true;
    }();
    (void)sheetInstalled;
    std::string input(reinterpret_cast<const char*>(data), size);
    for (int flags = 0; flags < 4; ++flags) {
        bool lineBreaks = flags & 1, urls = flags & 2;
        auto parser = platform::make<TTStyledTextParser>();
        parser->setParseLineBreaks(lineBreaks);
        parser->setParseURLs(urls);
        parser->parseText(input);
        if (TTStyledNode* root = parser->rootNode()) root->outerHTML();

        if (platform::Ref<TTStyledText> text = TTStyledText::textFromXHTML(input, lineBreaks, urls)) {
            text->rootNode()->outerHTML();
            text->getElementByClassName("c");
            layOutAndDraw(text.get());
        }
        if (platform::Ref<TTStyledText> text = TTStyledText::textWithURLs(input, lineBreaks))
            layOutAndDraw(text.get());
    }
    return 0;
}
