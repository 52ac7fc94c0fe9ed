/*
 * Tests Toolbar layout, taps, tag lookup and drawing of BarButtonItems. layoutIfNeeded builds
 * itemViews, indexed like items, in which a flexible space has a null entry. Frames are checked
 * against worked numbers, and renders from Renderer are checked by sampling pixel colours. Target
 * counts presses of an item's action and keeps the last sender.
 */
#include "platform/ui/Toolbar.h"

#include <gtest/gtest.h>

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace toolbar_test {

using namespace platform;
using fixtures::pixelAt;

struct Target : Object {
    void pressed(Object* sender) {
        ++presses;
        last = sender;
    }
    int presses = 0;
    Object* last = nullptr;
};

using ToolbarTest = test::UITest;

// Makes a new flexible space on each call.
Ref<BarButtonItem> flexible() {
    return BarButtonItem::itemWithSystemItem(BarButtonSystemItem::FlexibleSpace);
}

TEST_F(ToolbarTest, FlexibleSpacesCentreAPlainItem) {
    Ref<Toolbar> bar = makeView<Toolbar>(makeRect(0, 44, 320, 44));
    bar->setBarStyle(BarStyle::BlackTranslucent);
    EXPECT_TRUE(bar->isTranslucent());
    Ref<BarButtonItem> prompt =
        BarButtonItem::itemWithTitle("Select and Copy the PIN", BarButtonItemStyle::Plain);
    bar->setItems({flexible(), prompt, flexible()});
    bar->layoutIfNeeded();
    ASSERT_EQ(bar->itemViews().size(), 3u);
    // A flexible space gets no view, only a null entry.
    EXPECT_FALSE(bar->itemViews()[0]);
    View* shown = bar->itemViews()[1].get();
    ASSERT_TRUE(shown);
    // Two flexible spaces put the title's centre at the bar's middle, 160 of 320.
    EXPECT_NEAR(rectMidX(shown->frame()), 160, 1);

    // Over red, the translucent bar lets some red through; its plain title is white.
    Ref<View> backdrop = makeView<View>(makeRect(0, 0, 320, 132));
    backdrop->setBackgroundColor(Color::redColor().get());
    backdrop->addSubview(bar.get());
    Ref<Image> image = Renderer::renderView(backdrop.get());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "toolbar-translucent");
    // Point (5, 60) lies inside the bar, which spans y 44 to 88 over the red backdrop. Some red
    // shows through, with little green.
    fixtures::Rgba8 through = pixelAt(image.get(), 5, 60);
    EXPECT_GT(through.r, 30);
    EXPECT_LT(through.r, 150);
    EXPECT_LT(through.g, 40);
    int white = 0;
    // Counts near-white pixels along row 66 across the title's span.
    for (int x = 60; x < 260; ++x) {
        fixtures::Rgba8 p = pixelAt(image.get(), x, 66);
        if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
    }
    EXPECT_GT(white, 5);
}

TEST_F(ToolbarTest, FixedItemsKeepTheirWidthsAndTapsReachTheTarget) {
    Ref<Target> target = make<Target>();
    Ref<Toolbar> bar = makeView<Toolbar>(makeRect(0, 0, 320, 44));
    Ref<BarButtonItem> done =
        BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Done, target.get(), SEL(Target, pressed));
    Ref<BarButtonItem> fixed = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::FixedSpace);
    fixed->setWidth(50);
    Ref<BarButtonItem> wide = BarButtonItem::itemWithTitle("Wide", BarButtonItemStyle::Bordered);
    wide->setWidth(80);
    bar->setItems({fixed, wide, flexible(), done});
    bar->layoutIfNeeded();
    // The 6-point edge inset plus the 50-point fixed space puts the wide item at x = 56.
    EXPECT_EQ(bar->itemViews()[1]->frame().origin.x, 6 + 50);
    EXPECT_EQ(bar->itemViews()[1]->frame().size.width, 80);
    Rect doneFrame = bar->itemViews()[3]->frame();
    // Done's right edge lands at 314, the width minus the 6-point inset.
    EXPECT_NEAR(rectMaxX(doneFrame), 320 - 6, 1) << "the flexible space pushes Done to the end";

    Ref<Window> window = makeView<Window>(makeRect(0, 0, 320, 480));
    window->addSubview(bar.get());
    window->makeKeyAndVisible();
    // The bar sits at the window's origin, so Done's centre in bar coordinates is also where the
    // window is tapped.
    touches.tap(Point{rectMidX(doneFrame), 22});
    EXPECT_EQ(target->presses, 1);
    EXPECT_EQ(target->last, done.get());

    // A changed item shows at the next layout.
    wide->setWidth(120);
    // Changing an item's width marks the bar for layout.
    EXPECT_TRUE(bar->needsLayout());
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->itemViews()[1]->frame().size.width, 120);
}

TEST_F(ToolbarTest, ItemsFoundAndReplacedByTag) {
    Ref<Toolbar> bar = makeView<Toolbar>(makeRect(0, 0, 320, 44));
    Ref<BarButtonItem> back = BarButtonItem::itemWithTitle("Back", BarButtonItemStyle::Plain);
    back->setTag(2);
    Ref<BarButtonItem> refresh = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Refresh);
    refresh->setTag(3);
    Ref<BarButtonItem> other = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Action);
    other->setTag(3);
    bar->setItems({back, flexible(), refresh, flexible(), other});
    EXPECT_EQ(bar->itemWithTag(2), back.get());
    // Lookup returns the first match in items order.
    EXPECT_EQ(bar->itemWithTag(3), refresh.get()) << "the first with the tag";
    EXPECT_EQ(bar->itemWithTag(9), nullptr);

    bar->layoutIfNeeded();
    Ref<BarButtonItem> stop = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Stop);
    stop->setTag(3);
    // Only the first item tagged 3, at index 2, is replaced. The other at index 4 stays.
    bar->replaceItemWithTag(3, stop.get());
    ASSERT_EQ(bar->items().size(), 5u);
    EXPECT_EQ(bar->items()[2].get(), stop.get());
    EXPECT_EQ(bar->items()[4].get(), other.get());
    EXPECT_TRUE(bar->needsLayout());
    bar->layoutIfNeeded();
    EXPECT_EQ(static_cast<BarButtonItemView*>(bar->itemViews()[2].get())->item(), stop.get());

    // Nothing to replace, or nothing to put there: the items stay.
    bar->replaceItemWithTag(7, refresh.get());
    bar->replaceItemWithTag(3, nullptr);
    EXPECT_EQ(bar->items()[2].get(), stop.get());
    EXPECT_EQ(bar->itemWithTag(3), stop.get());
}

TEST_F(ToolbarTest, TintReplacesTheDefaultBackground) {
    Ref<Toolbar> bar = makeView<Toolbar>(makeRect(0, 0, 100, 44));
    bar->setTintColor(Color::colorWithRed(0.8f, 0.1f, 0.1f, 1).get());
    Ref<Image> image = Renderer::renderView(bar.get());
    ASSERT_TRUE(image);
    // Samples the bar's middle to check it is mostly red.
    fixtures::Rgba8 p = pixelAt(image.get(), 50, 30);
    EXPECT_GT(p.r, 150);
    EXPECT_LT(p.g, 90);
    EXPECT_LT(p.b, 90);
}

TEST_F(ToolbarTest, AnImageItemShowsItsShapeInWhite) {
    // A 12 x 12 opaque black square: only its alpha counts.
    std::vector<uint8_t> pixels(12 * 12 * 4, 0);
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    Ref<Image> square = Image::imageWithPixels(pixels, 12, 12, ImagePixelFormat::RGBA8Premultiplied);
    Ref<Target> target = make<Target>();
    Ref<BarButtonItem> item = BarButtonItem::itemWithImage(square.get(), BarButtonItemStyle::Plain,
                                                           target.get(), SEL(Target, pressed));
    EXPECT_EQ(item->image(), square.get());
    // The 12-point image plus 4 points of padding on each side gives 20.
    EXPECT_EQ(item->widthInBar(), 12 + 2 * 4);
    Ref<Toolbar> bar = makeView<Toolbar>(makeRect(0, 0, 100, 44));
    bar->setItems({item});
    bar->layoutIfNeeded();
    Rect frame = bar->itemViews()[0]->frame();
    Ref<Image> image = Renderer::renderView(bar.get());
    ASSERT_TRUE(image);
    fixtures::Rgba8 centre = pixelAt(image.get(), static_cast<int>(rectMidX(frame)), 22);
    EXPECT_GT(centre.r, 240);
    EXPECT_GT(centre.b, 240);
    fixtures::Rgba8 beside = pixelAt(image.get(), static_cast<int>(rectMaxX(frame)) + 4, 22);
    // Beside the item, the bar colour has red below 200, unlike the white glyph.
    EXPECT_LT(beside.r, 200) << "the bar's blue-grey beside it";

    item->setEnabled(false);
    bar->layoutIfNeeded();
    Ref<Image> disabled = Renderer::renderView(bar.get());
    EXPECT_LT(pixelAt(disabled.get(), static_cast<int>(rectMidX(frame)), 22).r, 220) << "dimmed";
}

TEST_F(ToolbarTest, TheActionItemShowsAGlyph) {
    Ref<BarButtonItem> share = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Action);
    EXPECT_EQ(share->title(), "");
    // The 18-point glyph plus 10 points on each side gives 38.
    EXPECT_EQ(share->widthInBar(), 18 + 2 * 10);
    Ref<Toolbar> bar = makeView<Toolbar>(makeRect(0, 0, 100, 44));
    bar->setItems({share});
    bar->layoutIfNeeded();
    Rect frame = bar->itemViews()[0]->frame();
    Ref<Image> image = Renderer::renderView(bar.get());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "toolbar-action");
    // The arrow's white shaft in the middle, the box's white floor near the glyph's bottom.
    int white = 0;
    // Rows 13 to 31 down the item's centre column: at least 8 of these 19 must be near white.
    for (int y = 13; y < 32; ++y) {
        fixtures::Rgba8 p = pixelAt(image.get(), static_cast<int>(rectMidX(frame)), y);
        if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
    }
    EXPECT_GE(white, 8);
}

} // namespace toolbar_test
