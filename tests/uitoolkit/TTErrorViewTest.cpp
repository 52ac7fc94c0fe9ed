/*
 * Checks how the error view builds and lays out its image, title and subtitle. Helpers make a grey
 * bitmap of a given size and search system font sizes for exact line heights. This lets sizedView
 * fix the three heights at 64, 22 and 36, so the layout tests can state exact origins. Each layout
 * test sets a frame, runs layoutIfNeeded and compares frames. The stack is centred vertically and
 * each label horizontally, the image hides when the view is too short, and an emptied label still
 * takes its slot.
 */
#include "uitoolkit/ui/TTErrorView.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Renderer.h"
#include "platform/ui/Text.h"
#include "tests/support/RenderFixtures.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"

namespace tt_error_view_test {

using namespace platform;

Ref<Image> imageOfSize(int width, int height) {
    // One byte per pixel in Gray8, all 128; the width is widened to size_t before multiplying, so
    // the buffer length is computed in size_t.
    return Image::imageWithPixels(std::vector<uint8_t>(size_t(width) * height, 128), width, height,
                                  ImagePixelFormat::Gray8);
}

// A font whose one line measures `height` points.
Ref<Font> fontOfLineHeight(float height) {
    // Sizes step by an eighth of a point from 6 up to below 60, and the first whose "Xy" measures
    // exactly the wanted height wins. A height no size hits ends in a test failure and a null
    // font.
    for (float size = 6; size < 60; size += 0.125f) {
        Ref<Font> font = Font::systemFontOfSize(size);
        if (sizeWithFont("Xy", font.get()).height == height) return font;
    }
    ADD_FAILURE() << "no font has lines " << height << " high";
    return nullptr;
}

// The view with an image 64 high, a title 22 high and a subtitle 36 high.
Ref<TTErrorView> sizedView(float viewHeight) {
    Ref<TTErrorView> view = make<TTErrorView>();
    EXPECT_TRUE(view->initWithTitle("Nothing here", "Try again later", imageOfSize(80, 64).get()));
    view->titleView()->setFont(fontOfLineHeight(22).get());
    view->subtitleView()->setFont(fontOfLineHeight(36).get());
    view->setFrame(makeRect(0, 0, 320, viewHeight));
    view->layoutIfNeeded();
    // These checks guard the arithmetic of the tests below: if the fonts measured differently,
    // every expected origin would be off.
    EXPECT_EQ(view->titleView()->frame().size.height, 22);
    EXPECT_EQ(view->subtitleView()->frame().size.height, 36);
    return view;
}

TEST(TTErrorViewTest, BuildsItsThreeSubviewsFromTheStyleSheet) {
    Ref<TTErrorView> view = make<TTErrorView>();
    Ref<Image> image = imageOfSize(10, 10);
    ASSERT_TRUE(view->initWithTitle("Title", "Subtitle", image.get()));
    EXPECT_EQ(view->title(), "Title");
    EXPECT_EQ(view->subtitle(), "Subtitle");
    EXPECT_EQ(view->image(), image.get());
    EXPECT_EQ(view->imageView()->contentMode(), ViewContentMode::Center);
    // The labels' colour and fonts are compared with the default sheet's values, so the global
    // sheet must be that class.
    auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
    ASSERT_TRUE(sheet);
    for (Label* label : {view->titleView(), view->subtitleView()}) {
        EXPECT_EQ(label->superview(), view.get());
        EXPECT_EQ(label->backgroundColor()->alpha(), 0);
        EXPECT_TRUE(label->textColor()->isEqual(sheet->tableErrorTextColor().get()));
        EXPECT_EQ(label->textAlignment(), TextAlignmentCenter);
    }
    EXPECT_EQ(view->titleView()->font()->pointSize(), sheet->errorTitleFont()->pointSize());
    EXPECT_EQ(view->subtitleView()->font()->pointSize(), sheet->errorSubtitleFont()->pointSize());
    // The title stays on one line; the subtitle's 0 goes with the wrapping checked in
    // TheSubtitleWrapsWithinTheWidthLessTwenty.
    EXPECT_EQ(view->titleView()->numberOfLines(), 1);
    EXPECT_EQ(view->subtitleView()->numberOfLines(), 0);
}

TEST(TTErrorViewTest, StacksImageTitleAndSubtitleInTheMiddle) {
    Ref<TTErrorView> view = sizedView(416);
    // 64 + 30 + 22 + 20 + 36 = 172 high, from floor(208 - 86) = 122.
    EXPECT_FALSE(view->imageView()->isHidden());
    // The image is centred across at (320 - 80) / 2 = 120; the title follows at 122 + 64 + 30 =
    // 216 and the subtitle at 216 + 22 + 20 = 258.
    EXPECT_EQ(view->imageView()->frame(), makeRect(120, 122, 80, 64));
    EXPECT_EQ(view->titleView()->frame().origin.y, 216);
    EXPECT_EQ(view->subtitleView()->frame().origin.y, 258);
    for (View* v : {view->titleView(), view->subtitleView()})
        EXPECT_EQ(v->frame().origin.x, std::floor(160 - v->frame().size.width / 2));
    // A white background makes the saved rendering readable.
    view->setBackgroundColor(Color::whiteColor().get());
    fixtures::saveRender(Renderer::renderView(view.get()).get(), "tt-error-view");
}

TEST(TTErrorViewTest, AShortViewHidesTheImageAndCentresTheTexts) {
    Ref<TTErrorView> view = sizedView(150);
    // At 150 high the 172-point stack does not fit, so only the two texts are placed.
    EXPECT_TRUE(view->imageView()->isHidden());
    // 22 + 20 + 36 = 78 high, from floor(75 - 39) = 36.
    EXPECT_EQ(view->titleView()->frame().origin.y, 36);
    EXPECT_EQ(view->subtitleView()->frame().origin.y, 78);
}

TEST(TTErrorViewTest, TheSubtitleWrapsWithinTheWidthLessTwenty) {
    Ref<TTErrorView> view = make<TTErrorView>();
    std::string longText =
        "A long explanation of what went wrong, which needs several lines in a narrow view";
    view->initWithTitle("", longText, nullptr);
    view->setFrame(makeRect(0, 0, 160, 400));
    view->layoutIfNeeded();
    Rect subtitle = view->subtitleView()->frame();
    // 160 wide less 20 leaves at most 140 for the text, and a height above two line heights shows
    // that it wrapped.
    EXPECT_LE(subtitle.size.width, 140);
    EXPECT_GT(subtitle.size.height, 2 * view->subtitleView()->font()->lineHeight());
    EXPECT_EQ(subtitle.origin.y, std::floor(200 - subtitle.size.height / 2)) << "alone, with no gaps";
    EXPECT_TRUE(view->imageView()->isHidden()) << "no image";
}

TEST(TTErrorViewTest, ALabelWithoutTextKeepsItsPlace) {
    Ref<TTErrorView> view = sizedView(416);
    Point before = view->titleView()->frame().origin;
    view->setTitle("");
    // The explicit setNeedsLayout makes the following layoutIfNeeded run, whatever setTitle itself
    // does.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->titleView()->frame().origin, before);
    // 64 + 20 + 36 = 120 high, from 148; the subtitle still sits 30 under the image, as after a title.
    EXPECT_EQ(view->imageView()->frame().origin.y, 148);
    EXPECT_EQ(view->subtitleView()->frame().origin.y, 148 + 64 + 30);
}

} // namespace tt_error_view_test
