/*
 * Drives a Switch with simulated touches. A tap inside turns it on and sends one value-changed
 * action to its target, and rendering shows blue on its right side. A drag lifted outside the
 * switch, or a change made in code, leaves the target's count unchanged.
 */
#include "platform/ui/Switch.h"

#include <gtest/gtest.h>

#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace switch_test {

using namespace platform;
using fixtures::pixelAt;

class SwitchTest : public test::UITest {
protected:
    Ref<Window> window;
};

TEST_F(SwitchTest, ATapInsideTogglesItAndTellsItsTargets) {
    struct Target : Object {
        void changed(Object*) { ++count; }
        int count = 0;
    };
    window = makeView<Window>(makeRect(0, 0, 320, 480));
    Ref<Switch> control = makeView<Switch>(makeRect(100, 100, 10, 10));
    // The requested 10 by 10 size is not kept; the frame keeps its origin and takes a 94 by 27
    // size.
    EXPECT_EQ(control->frame(), makeRect(100, 100, 94, 27));
    Ref<Target> target = make<Target>();
    control->addTarget(target.get(), SEL(Target, changed), ControlEventValueChanged);
    window->addSubview(control.get());
    window->makeKeyAndVisible();

    touches.tap(Point{140, 110});
    EXPECT_TRUE(control->isOn());
    EXPECT_EQ(target->count, 1);
    Ref<Image> image = Renderer::renderView(window.get());
    fixtures::saveRender(image.get(), "switch-on");
    // On: the blue shows at the right end (the knob sits on the left).
    fixtures::Rgba8 right = pixelAt(image.get(), 100 + 80, 113);
    // Blue must exceed red by more than 60 at a point 80 points into the switch, near its vertical
    // middle.
    EXPECT_GT(right.b, right.r + 60);

    touches.drag(Point{140, 110}, Point{140, 300}, 5); // lifted outside: no change
    EXPECT_TRUE(control->isOn());
    // Changing the value in code sends no action, so the count stays at 1.
    control->setOn(false);
    EXPECT_EQ(target->count, 1);
}

} // namespace switch_test
