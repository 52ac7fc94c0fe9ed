/*
 * Checks that an AccessibilityElement does not keep its container: once the view it was
 * initialised with is destroyed, accessibilityContainer answers null.
 */
#include "platform/ui/Accessibility.h"

#include <gtest/gtest.h>

#include "platform/ui/View.h"

namespace accessibility_test {

using platform::AccessibilityElement;

TEST(AccessibilityTest, AnElementForgetsAContainerThatWentAway) {
    auto element = platform::make<AccessibilityElement>();
    {
        auto view = platform::makeView<platform::View>(platform::Rect{{0, 0}, {10, 10}});
        element->initWithAccessibilityContainer(view.get());
        EXPECT_EQ(element->accessibilityContainer(), view.get());
    }
    EXPECT_EQ(element->accessibilityContainer(), nullptr);
}

} // namespace accessibility_test
