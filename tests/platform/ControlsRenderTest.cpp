// The controls as drawn: a few points read back from one render of them side by side (saved for a person
// to look at with PARKDASH_SAVE_RENDERS).
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Renderer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace controls_render_test {

using namespace platform;
using fixtures::pixelAt;

// A 21 x 21 red square with a 4-point black border, stretchable around its middle.
Ref<Image> borderedSquare() {
    // The black fill covers all 21 x 21 points, then the red fill at (4, 4) with size 13 leaves
    // exactly 4 points of black on each side, since 4 + 13 + 4 = 21.
    beginImageContext(Size{21, 21});
    GraphicsContext* gc = GraphicsContext::current();
    gc->setFillColor(Color::blackColor().get());
    gc->fillRect(makeRect(0, 0, 21, 21));
    gc->setFillColor(Color::redColor().get());
    gc->fillRect(makeRect(4, 4, 13, 13));
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    // With 10-point caps on the left and top, the whole 4-point border lies inside the caps, which
    // is why the checks below still find black at both ends after the image is drawn 200 x 36.
    return image->stretchableImageWithLeftCapWidth(10, 10);
}

using ControlsRenderTest = test::UITest;

// One board holds every control so a single render at scale 2 can be sampled point by point and
// saved for a person to look at.
TEST_F(ControlsRenderTest, ControlsDrawTheirStates) {
    Ref<View> board = makeView<View>(makeRect(0, 0, 420, 150));
    board->setBackgroundColor(Color::colorWithRed(0.85f, 0.87f, 0.9f, 1).get());

    Ref<Button> normal = Button::buttonWithType(ButtonType::RoundedRect);
    normal->setFrame(makeRect(10, 10, 120, 37));
    normal->setTitle("Options", ControlStateNormal);
    Ref<Button> pressed = Button::buttonWithType(ButtonType::RoundedRect);
    pressed->setFrame(makeRect(140, 10, 120, 37));
    pressed->setTitle("Pressed", ControlStateNormal);
    // The highlighted flag is set directly, with no touch, so the render shows the pressed look.
    pressed->setHighlighted(true);
    Ref<Button> disabled = Button::buttonWithType(ButtonType::RoundedRect);
    disabled->setFrame(makeRect(270, 10, 120, 37));
    disabled->setTitle("Disabled", ControlStateNormal);
    disabled->setEnabled(false);

    Ref<View> dark = makeView<View>(makeRect(10, 60, 120, 80));
    dark->setBackgroundColor(Color::colorWithWhite(0.1f, 1).get());
    Ref<ActivityIndicatorView> large = make<ActivityIndicatorView>();
    // The rest of the test uses the spinner, so a failed init stops the test here instead of
    // failing every later check.
    ASSERT_TRUE(large->initWithActivityIndicatorStyle(ActivityIndicatorViewStyle::WhiteLarge));
    large->setCenter(Point{40, 40});
    EXPECT_TRUE(large->isHidden()) << "hidden while stopped";
    large->startAnimating();
    // The white spinner sits inside the dark view so its spokes show up; its center (40, 40) is in
    // dark's coordinates, which is board point (10 + 40, 60 + 40) = (50, 100).
    dark->addSubview(large.get());
    Ref<ActivityIndicatorView> gray = make<ActivityIndicatorView>();
    ASSERT_TRUE(gray->initWithActivityIndicatorStyle(ActivityIndicatorViewStyle::Gray));
    // This spinner is added straight to the board, so its center is in board coordinates.
    gray->setCenter(Point{170, 100});
    gray->startAnimating();

    Ref<ProgressView> progress = make<ProgressView>();
    ASSERT_TRUE(progress->initWithProgressViewStyle(ProgressViewStyle::Default));
    progress->setFrame(makeRect(200, 70, 200, 9));
    progress->setProgress(0.3f);
    Ref<ProgressView> bar = make<ProgressView>();
    ASSERT_TRUE(bar->initWithProgressViewStyle(ProgressViewStyle::Bar));
    bar->setFrame(makeRect(200, 90, 200, 9));
    bar->setProgress(0.7f);

    Ref<ImageView> stretched = make<ImageView>();
    ASSERT_TRUE(stretched->initWithImage(borderedSquare().get()));
    // initWithImage sizes the frame to the image's 21 x 21 before setFrame stretches it.
    EXPECT_EQ(stretched->frame().size, (Size{21, 21}));
    stretched->setFrame(makeRect(200, 108, 200, 36));

    for (View* v : std::initializer_list<View*>{normal.get(), pressed.get(), disabled.get(), dark.get(),
                                                gray.get(), progress.get(), bar.get(), stretched.get()})
        board->addSubview(v);
    // At scale 2 each point covers 2 x 2 pixels.
    Ref<Image> image = Renderer::renderView(board.get(), 2);
    fixtures::saveRender(image.get(), "controls");

    // Points are doubled into pixels: at(20, 28) reads pixel (40, 56).
    auto at = [&](float x, float y) { return pixelAt(image.get(), int(x * 2), int(y * 2)); };
    // (20, 28) lies inside the normal button's frame, 10..130 by 10..47.
    EXPECT_GT(at(20, 28).r, 240) << "white rounded button";
    // (150, 28) lies inside the pressed button, which starts at x = 140.
    EXPECT_GT(at(150, 28).b, at(150, 28).r + 80) << "blue while pressed";
    // The spoke is 16 points above the hub at board point (50, 100).
    EXPECT_GT(at(50, 84).r, 200) << "the large white spinner's spoke at 12 o'clock, brightest";
    EXPECT_LT(at(50, 100).r, 60) << "its hub is empty";
    // The stretchable image keeps its 4-point border on every side and stretches the red middle.
    EXPECT_LT(at(201, 126).r, 40);
    EXPECT_LT(at(399, 126).r, 40);
    EXPECT_GT(at(300, 126).r, 200);
    EXPECT_LT(at(300, 126).g, 40);
    // y = 109 is one point below the top edge, inside the top border.
    EXPECT_LT(at(300, 109).r, 40);

    // Animating moves the bright spoke a twelfth of a turn each twelfth of a second.
    int phase = large->phase();
    // The fixture's manual clock is moved by exactly one step, and one pass of the main run loop
    // lets the animation fire once.
    clock.advance(1.0 / 12);
    RunLoop::main().runOnce();
    // The phase wraps over twelve spokes, so phase 11 steps to 0.
    EXPECT_EQ(large->phase(), (phase + 1) % 12);
    EXPECT_TRUE(large->needsDisplay());
    large->stopAnimating();
    EXPECT_TRUE(large->isHidden());
    // A whole second would be twelve steps if the animation still ran, so an unchanged phase shows
    // that nothing fires after stopAnimating.
    clock.advance(1);
    RunLoop::main().runOnce();
    EXPECT_EQ(large->phase(), (phase + 1) % 12);
}

} // namespace controls_render_test
