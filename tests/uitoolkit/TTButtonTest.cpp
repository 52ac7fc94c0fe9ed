// The styled button: per-state contents with the normal state as fall-back, the current state's style,
// title, image and font, drawing with an image part, and state images loaded on loopback with the spin
// wheel turning while they load.
#include "uitoolkit/ui/TTButton.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Renderer.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/style/TTBoxStyle.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTImageStyle.h"
#include "uitoolkit/style/TTPartStyle.h"
#include "uitoolkit/style/TTSolidFillStyle.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/style/TTTextStyle.h"

namespace tt_button_test {

using namespace platform;
using fixtures::LoopbackAnswer;
using fixtures::LoopbackServer;
using fixtures::Rgba8;

// Solid test colours; sampled pixels are compared against them with near().
constexpr Rgba8 kRed{220, 0, 0, 255}, kGreen{0, 200, 0, 255}, kBlue{0, 0, 220, 255};

// Turns 0 to 255 byte components into the 0 to 1 floats the Color factory takes, so 220 becomes
// about 0.863.
Ref<Color> colorOf(Rgba8 c) {
    return Color::colorWithRed(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// A solid fill in the given colour, optionally followed by next in the chain.
Ref<TTStyle> fill(Rgba8 c, TTStyle* next = nullptr) {
    return TTSolidFillStyle::styleWithColor(colorOf(c).get(), next);
}

// Encodes a solid PNG and decodes it back, giving a real image of the given size.
Ref<Image> imageOf(int width, int height, Rgba8 color) {
    return Image::imageWithData(fixtures::makePNG(width, height, fixtures::solid(color)));
}

// The PNG bytes travel as the body of a text answer, so the content type is set by hand to
// image/png.
LoopbackAnswer imageAnswer(int width, int height, Rgba8 color) {
    std::vector<uint8_t> png = fixtures::makePNG(width, height, fixtures::solid(color));
    LoopbackAnswer answer = LoopbackAnswer::text(std::string(png.begin(), png.end()));
    answer.contentType = "image/png";
    return answer;
}

// Returns the first activity indicator among the button's direct subviews, or null when there is
// none.
ActivityIndicatorView* spinnerOf(TTButton* button) {
    for (const Ref<View>& view : button->subviews())
        if (auto* spinner = dynamic_cast<ActivityIndicatorView*>(view.get())) return spinner;
    return nullptr;
}

class TTButtonTest : public ::testing::Test {
protected:
    // Empties the shared URL caches and the main request queue before and after each test, so
    // request counts and loading states start from nothing.
    void SetUp() override {
        TTURLCache::purgeSharedCaches();
        TTURLRequestQueue::purgeMainQueue();
    }
    void TearDown() override {
        TTURLRequestQueue::purgeMainQueue();
        TTURLCache::purgeSharedCaches();
    }
    // Spins the main run loop until the content stops loading, with 30 as runUntil's limit; it
    // returns runUntil's result, which the tests assert.
    static bool runUntilIdle(TTButtonContent* content) {
        return RunLoop::main().runUntil([content] { return !content->isLoading(); }, 30);
    }

    fixtures::TempSandbox sandbox;
};

TEST_F(TTButtonTest, KeysFollowTheStrongestBit) {
    struct Case {
        unsigned state;
        const char* key;
    } cases[] = {
        {ControlStateNormal, "normal"},
        {ControlStateHighlighted, "highlighted"},
        {ControlStateSelected, "selected"},
        {ControlStateDisabled, "disabled"},
        {ControlStateHighlighted | ControlStateSelected, "highlighted"},
        {ControlStateSelected | ControlStateDisabled, "selected"},
    };
    // When several bits are set, highlighted wins over selected and selected over disabled, as the
    // last two cases show.
    for (const Case& c : cases)
        EXPECT_EQ(TTButton::keyForState(c.state), c.key) << c.state;
}

TEST_F(TTButtonTest, OnlyNormalValuesShowInEveryState) {
    Ref<TTButton> button = makeView<TTButton>(makeRect(0, 0, 40, 20));
    Ref<TTStyle> style = fill(kRed);
    Ref<Image> image = imageOf(2, 2, kBlue);
    button->setTitle("Play", ControlStateNormal);
    button->setStyle(style.get(), ControlStateNormal);
    button->contentForState(ControlStateNormal)->setImage(image.get());
    // Asking for another state's content makes an empty one: still the normal values show.
    EXPECT_EQ(button->titleForState(ControlStateDisabled), "");
    struct Case {
        bool highlighted, selected, enabled;
    } cases[] = {{false, false, true},
                 {true, false, true},
                 {false, true, true},
                 {false, false, false},
                 {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.highlighted) + std::to_string(c.selected) + std::to_string(c.enabled));
        // Every mix of flags, including highlighted and selected together, falls back to the
        // normal title, style and image, since no other state was given values.
        button->setEnabled(c.enabled);
        button->setHighlighted(c.highlighted);
        button->setSelected(c.selected);
        EXPECT_EQ(button->titleForCurrentState(), "Play");
        EXPECT_EQ(button->styleForCurrentState(), style.get());
        EXPECT_EQ(button->imageForCurrentState(), image.get());
        // The delegate methods the style chain calls give the same normal values.
        EXPECT_EQ(button->textForLayerWithStyle(nullptr), "Play");
        EXPECT_EQ(button->imageForLayerWithStyle(nullptr).get(), image.get());
    }
}

TEST_F(TTButtonTest, SelectedAndHighlightedDrawsTheSelectedContent) {
    Ref<TTButton> button = makeView<TTButton>(makeRect(0, 0, 40, 20));
    button->setStyle(fill(kRed).get(), ControlStateNormal);
    button->setStyle(fill(kBlue).get(), ControlStateHighlighted);
    button->setStyle(fill(kGreen).get(), ControlStateSelected);
    button->setTitle("up", ControlStateNormal);
    button->setTitle("down", ControlStateHighlighted);
    button->setTitle("chosen", ControlStateSelected);

    button->setHighlighted(true);
    Ref<Image> pressed = Renderer::renderView(button.get());
    // (20, 10) is the centre of the 40 x 20 button.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(pressed.get(), 20, 10), kBlue));
    button->setSelected(true);
    EXPECT_EQ(button->titleForCurrentState(), "chosen");
    Ref<Image> both = Renderer::renderView(button.get());
    fixtures::saveRender(both.get(), "button-selected-highlighted");
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(both.get(), 20, 10), kGreen));
    // The key still names highlighted, yet drawing and the title used the selected content: with
    // both flags set, the key order and the content chosen for drawing differ.
    EXPECT_EQ(TTButton::keyForState(button->state()), "highlighted");

    // A state with a content but no style of its own draws the normal style.
    button->setSelected(false);
    button->setHighlighted(false);
    button->setEnabled(false);
    button->setTitle("off", ControlStateDisabled);
    EXPECT_EQ(button->styleForCurrentState(), button->styleForState(ControlStateNormal));
    // The title does come from the disabled content, since a title was set there.
    EXPECT_EQ(button->titleForCurrentState(), "off");
}

TEST_F(TTButtonTest, FontsComeFromTheButtonThenTheFirstTextStyleThenTheSheet) {
    auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
    ASSERT_TRUE(sheet);
    Ref<Font> sheetFont = sheet->buttonFont();
    Ref<Font> textFont = Font::systemFontOfSize(21), first = Font::systemFontOfSize(9);
    Ref<Font> own = Font::boldSystemFontOfSize(30);
    // The chain is a red fill, then a text style at 21 points, then another at 9; the first text
    // style in the chain is the one read.
    Ref<TTStyle> withText =
        fill(kRed, TTTextStyle::styleWithFont(textFont.get(),
                                              TTTextStyle::styleWithFont(first.get(), nullptr).get())
                       .get());
    Ref<TTButton> button = makeView<TTButton>(makeRect(0, 0, 40, 20));
    button->setStyle(withText.get(), ControlStateNormal);
    // The selected style has no text style, so its font falls to the sheet's button font, compared
    // by size and name rather than as an object.
    button->setStyle(fill(kGreen).get(), ControlStateSelected);

    EXPECT_EQ(button->fontForCurrentState(), textFont.get()) << "the first text style's";
    button->setSelected(true);
    ASSERT_TRUE(button->fontForCurrentState());
    EXPECT_EQ(button->fontForCurrentState()->pointSize(), sheetFont->pointSize());
    EXPECT_EQ(button->fontForCurrentState()->fontName(), sheetFont->fontName());
    EXPECT_EQ(button->font(), button->fontForCurrentState()) << "the sheet's font is kept once read";

    button->setSelected(false);
    EXPECT_EQ(button->fontForCurrentState(), textFont.get()) << "reading the sheet's font set none";
    // A font set on the button wins over the style in every state, checked here for normal and
    // selected.
    button->setFont(own.get());
    EXPECT_EQ(button->fontForCurrentState(), own.get());
    button->setSelected(true);
    EXPECT_EQ(button->fontForCurrentState(), own.get());
}

TEST_F(TTButtonTest, AStyleSheetSelectorStylesEveryState) {
    Ref<TTButton> button = TTButton::buttonWithStyle("toolbarButton:", "Done");
    ASSERT_TRUE(button);
    // The factory leaves the frame empty.
    EXPECT_EQ(button->frame(), RectZero);
    EXPECT_EQ(button->titleForState(ControlStateNormal), "Done");
    TTStyleSheet* sheet = TTStyleSheet::globalStyleSheet();
    for (unsigned state :
         {ControlStateNormal, ControlStateHighlighted, ControlStateSelected, ControlStateDisabled})
        EXPECT_EQ(button->styleForState(state), sheet->styleWithSelector("toolbarButton:", state).get());
    EXPECT_FALSE(spinnerOf(button.get()));
    // With a style, the fitting size is positive even when zero is asked for; without one, the
    // asked size comes back unchanged.
    Size fits = button->sizeThatFits(SizeZero);
    EXPECT_GT(fits.width, 0);
    EXPECT_GT(fits.height, 0);
    EXPECT_EQ(makeView<TTButton>(RectZero)->sizeThatFits(Size{7, 8}), (Size{7, 8})) << "no style";

    Ref<TTButton> thumb = TTButton::buttonWithStyle("thumbView:");
    ActivityIndicatorView* spinner = spinnerOf(thumb.get());
    ASSERT_TRUE(spinner) << "the thumbnail style brings a spin wheel";
    // The spin wheel starts hidden before any image load begins.
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_EQ(spinner->activityIndicatorViewStyle(), ActivityIndicatorViewStyle::White);
}

TEST_F(TTButtonTest, TheImagePartDrawsBesideOrAboveTheTitle) {
    // Part "image": margins top 2, left 3, bottom 4, right 5 around a 10 x 6 image; the rest fills red.
    auto chain = [] {
        Ref<TTStyle> imageChain = TTBoxStyle::styleWithMargin(
            EdgeInsets{2, 3, 4, 5},
            TTImageStyle::styleWithImage(nullptr, nullptr, ViewContentMode::ScaleToFill, Size{10, 6}, nullptr)
                .get());
        return Ref<TTStyle>(TTPartStyle::styleWithName("image", imageChain.get(), fill(kRed).get()));
    };
    Ref<TTButton> button = makeView<TTButton>(makeRect(0, 0, 60, 30));
    EXPECT_EQ(button->rectForImage(), RectZero) << "no style";
    button->setStyle(chain().get(), ControlStateNormal);
    button->contentForState(ControlStateNormal)->setImage(imageOf(4, 4, kBlue).get());

    // rectForImage places the image at the left and top margins, (3, 2), with the image style's 10
    // x 6 size.
    EXPECT_EQ(button->rectForImage(), makeRect(3, 2, 10, 6));
    Ref<Image> beside = Renderer::renderView(button.get());
    fixtures::saveRender(beside.get(), "button-image-part");
    // Drawn from the title frame's origin (x 10 + 5), moved by the margins: 18...28 x 2...8.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(beside.get(), 23, 5), kBlue));
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(beside.get(), 8, 5), kRed));
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(beside.get(), 30, 20), kRed));

    button->setIsVertical(true);
    EXPECT_EQ(button->rectForImage(), makeRect(3, 2, 60, 30)) << "the bounds' size, moved by the margins";

    button->setStyle(fill(kGreen).get(), ControlStateNormal);
    EXPECT_EQ(button->rectForImage(), RectZero) << "no image part";
}

TEST_F(TTButtonTest, AStateImageLoadsOnceAndAnEmptyURLClearsIt) {
    LoopbackServer server;
    server.answer("GET", "/icon.png", imageAnswer(8, 8, kBlue));
    Ref<TTButton> button = makeView<TTButton>(makeRect(0, 0, 40, 20));
    std::string url = server.url("/icon.png");
    button->setImage(url, ControlStateNormal);
    // The normal content holds the loading flag, checked straight after setImage.
    TTButtonContent* content = button->contentForState(ControlStateNormal);
    EXPECT_TRUE(content->isLoading());
    ASSERT_TRUE(runUntilIdle(content));
    ASSERT_TRUE(content->image());
    EXPECT_EQ(content->image()->size(), (Size{8, 8}));
    EXPECT_EQ(button->imageForState(ControlStateNormal), url);

    // Forgotten by the caches, the same URL still sends nothing: the image is there.
    TTURLCache::purgeSharedCaches();
    Ref<Image> loaded(content->image());
    button->setImage(url, ControlStateNormal);
    EXPECT_FALSE(content->isLoading());
    EXPECT_EQ(content->image(), loaded.get());
    EXPECT_EQ(server.requests().size(), 1u);

    // Clearing first means the needsDisplay check below proves the empty URL itself asked for a
    // redraw.
    button->clearNeedsDisplay();
    button->setImage("", ControlStateNormal);
    EXPECT_FALSE(content->image());
    EXPECT_TRUE(button->needsDisplay());
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(TTButtonTest, TheSpinWheelTurnsWhileAnImageLoads) {
    LoopbackServer server;
    // held() keeps the answer back until release(), so the load stays in flight while the spin
    // wheel is checked.
    server.answer("GET", "/thumb.png", imageAnswer(6, 6, kGreen).held());
    Ref<TTButton> button = TTButton::buttonWithStyle("thumbView:");
    button->setFrame(makeRect(0, 0, 75, 75));
    ActivityIndicatorView* spinner = spinnerOf(button.get());
    ASSERT_TRUE(spinner);
    Size spinnerSize = spinner->frame().size;
    button->setImage(server.url("/thumb.png"), ControlStateNormal);
    TTButtonContent* content = button->contentForState(ControlStateNormal);
    ASSERT_TRUE(server.waitForRequests(1, 30));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return spinner->isAnimating(); }, 30));
    // In the 75 x 75 button the wheel keeps its own size and sits at (25, 10).
    EXPECT_EQ(spinner->frame(), (Rect{{25, 10}, spinnerSize}));
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_EQ(spinner, button->subviews().back().get()) << "in front";

    server.release();
    ASSERT_TRUE(runUntilIdle(content));
    // Once the image arrives, the wheel stops and hides again, and the loaded image is what the
    // current state shows.
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isHidden());
    ASSERT_TRUE(content->image());
    EXPECT_EQ(button->imageForCurrentState(), content->image());
}

TEST_F(TTButtonTest, SuspendingStopsTheCurrentLoadAndResumingLoadsItAgain) {
    LoopbackServer server;
    server.answer("GET", "/slow.png", imageAnswer(3, 3, kRed).held());
    Ref<TTButton> button = makeView<TTButton>(makeRect(0, 0, 40, 20));
    button->setImage(server.url("/slow.png"), ControlStateNormal);
    TTButtonContent* content = button->contentForState(ControlStateNormal);
    // Waits until the request is in flight; the held answer keeps it there.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return content->isLoading(); }, 30));
    button->suspendLoadingImages(true);
    // Suspending cancels the load outright: the content is no longer loading and has no image.
    EXPECT_FALSE(content->isLoading());
    EXPECT_FALSE(content->image());
    server.release();
    // The server was released first, so the resumed load reaches an answer that is no longer held.
    button->suspendLoadingImages(false);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return content->image() != nullptr; }, 30));
    button->suspendLoadingImages(false);
    EXPECT_FALSE(content->isLoading()) << "an image already there is not loaded again";
}

TEST_F(TTButtonTest, ItIsAnAccessibleButtonNamedByItsCurrentTitle) {
    Ref<TTButton> button = TTButton::buttonWithStyle("toolbarButton:", "Send");
    button->setTitle("Sending", ControlStateDisabled);
    EXPECT_TRUE(button->isAccessibilityElement());
    EXPECT_EQ(button->accessibilityLabel(), "Send");
    button->setAccessibilityTraits(AccessibilityTraitStaticText);
    // The button trait stays even when the traits are set to something else.
    EXPECT_EQ(button->accessibilityTraits(), AccessibilityTraitStaticText | AccessibilityTraitButton);
    button->setEnabled(false);
    // The label follows the current state's title.
    EXPECT_EQ(button->accessibilityLabel(), "Sending");
}

} // namespace tt_button_test
