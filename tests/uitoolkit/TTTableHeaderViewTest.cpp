/*
 * Checks that a section header view takes its title colour, shadow, font and style from the global
 * style sheet. With the default sheet the title uses the link colour and a clear shadow. A
 * subclassed sheet overrides the header text, shadow and tint colours. That change must show up
 * both in the label's properties and as red pixels in a rendered image, which is also saved as a
 * render fixture.
 */
#include "uitoolkit/ui/TTTableHeaderView.h"

#include <gtest/gtest.h>

#include "platform/ui/Renderer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"

namespace tt_table_header_view_test {

using platform::Rect;
using platform::Ref;

// Overrides only the three header colours, so any change in the header can be traced to them.
class TintedSheet : public TTDefaultStyleSheet {
public:
    Ref<platform::Color> tableHeaderTextColor() override { return platform::Color::redColor(); }
    Ref<platform::Color> tableHeaderShadowColor() override { return platform::Color::whiteColor(); }
    Ref<platform::Color> tableHeaderTintColor() override {
        return platform::Color::colorWithRed(0.2f, 0.4f, 0.8f, 1);
    }
};

class TTTableHeaderViewTest : public test::UITest {
protected:
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        UITest::TearDown();
    }
    static Ref<TTTableHeaderView> header(const std::string& title) {
        auto made = platform::make<TTTableHeaderView>();
        made->initWithTitle(title);
        made->setFrame(Rect{{0, 0}, {320, 22}});
        made->layoutIfNeeded();
        return made;
    }
};

TEST_F(TTTableHeaderViewTest, TheTitleTakesTheSheetsHeaderLookOrTheLinkColour) {
    auto sheet = platform::make<TTDefaultStyleSheet>();
    TTStyleSheet::setGlobalStyleSheet(sheet.get());
    auto plain = header("Section");
    platform::Label* label = plain->label();
    EXPECT_EQ(label->text(), "Section");
    EXPECT_TRUE(label->textColor()->isEqual(sheet->linkTextColor().get()));
    EXPECT_TRUE(label->shadowColor()->isEqual(platform::Color::clearColor().get()));
    EXPECT_EQ(label->shadowOffset(), sheet->tableHeaderShadowOffset());
    EXPECT_EQ(label->font()->pointSize(), sheet->tableHeaderPlainFont()->pointSize());
    EXPECT_EQ(plain->style(), sheet->styleWithSelector("tableHeader").get());
    // The label is inset 12 points from the left but keeps the header's full 320-point width and
    // 22-point height.
    EXPECT_EQ(label->frame(), (Rect{{12, 0}, {320, 22}}));

    auto tinted = platform::make<TintedSheet>();
    // Only the header built after this call is checked against the tinted sheet.
    TTStyleSheet::setGlobalStyleSheet(tinted.get());
    auto red = header("Tinted");
    EXPECT_TRUE(red->label()->textColor()->isEqual(platform::Color::redColor().get()));
    EXPECT_TRUE(red->label()->shadowColor()->isEqual(platform::Color::whiteColor().get()));
    Ref<platform::Image> render = platform::Renderer::renderView(red.get());
    fixtures::saveRender(render.get(), "table-header-view");
    // The title's glyphs are red somewhere along its line.
    bool sawRed = false;
    // Scans x from 12 to 79 and y from 2 to 19, stopping at the first pixel within tolerance 40 of
    // opaque red.
    for (int x = 12; x < 80 && !sawRed; ++x)
        for (int y = 2; y < 20 && !sawRed; ++y)
            sawRed =
                fixtures::near(fixtures::pixelAt(render.get(), x, y), fixtures::Rgba8{255, 0, 0, 255}, 40);
    EXPECT_TRUE(sawRed);
}

} // namespace tt_table_header_view_test
