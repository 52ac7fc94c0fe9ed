// The button bar: buttons added with the bar's style and action, laid out centred and capped at 120
// points, and removed again.
#include "uitoolkit/ui/TTButtonBar.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Renderer.h"
#include "tests/support/RenderFixtures.h"
#include "uitoolkit/style/TTStyleSheet.h"

namespace tt_button_bar_test {

using namespace platform;

struct Target : Object {
    // Records the normal-state title of the button that sent the action, so a test can tell which
    // button fired.
    void tapped(Object* sender) { taps.push_back(static_cast<TTButton*>(sender)->titleForState(0)); }
    std::vector<std::string> taps;
};

TEST(TTButtonBarTest, ButtonsShareTheWidthCentredAndAtMost120Wide) {
    struct Case {
        Size bar;
        int count;
        std::vector<float> xs;
        // Expected frames: each button is 30 high and centred vertically, so y is (44 - 30) / 2 =
        // 7 or (60 - 30) / 2 = 15. Three buttons in 320 points are 93 wide and start 103 apart,
        // leaving 10 between neighbours.
        float width, y;
    } cases[] = {
        {{320, 44}, 1, {105}, 120, 7},
        {{320, 44}, 2, {40, 170}, 120, 7}, // 145 each, capped
        {{320, 44}, 3, {15, 118, 221}, 93, 7},
        {{200, 60}, 4, {16, 63, 110, 157}, 37, 15},
    };
    Ref<Target> target = make<Target>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Ref<TTButtonBar> bar = makeView<TTButtonBar>(Rect{{0, 0}, c.bar});
        for (int i = 0; i < c.count; ++i)
            bar->addButton("b" + std::to_string(i), target.get(), SEL(Target, tapped));
        bar->layoutIfNeeded();
        ASSERT_EQ(bar->buttons().size(), size_t(c.count));
        // Saves each rendering under a name holding the button count.
        fixtures::saveRender(Renderer::renderView(bar.get()).get(), "button-bar-" + std::to_string(c.count));
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(bar->buttons()[i]->frame(), (Rect{{c.xs[i], c.y}, {c.width, 30}})) << i;
    }
}

TEST(TTButtonBarTest, AddedButtonsTakeTheBarsStyleAndSendTheirAction) {
    Ref<TTButtonBar> bar = makeView<TTButtonBar>(makeRect(0, 0, 320, 44));
    // A new bar uses the toolbarButton: selector. Here it is changed before the button is added.
    EXPECT_EQ(bar->buttonStyle(), "toolbarButton:");
    bar->setButtonStyle("toolbarRoundButton:");
    Ref<Target> target = make<Target>();
    bar->addButton("Save", target.get(), SEL(Target, tapped));
    TTButton* button = bar->buttons().front().get();
    EXPECT_EQ(button->superview(), bar.get());
    // The highlighted style is the same object the global sheet returns for the new selector in
    // state 1.
    EXPECT_EQ(button->styleForState(ControlStateHighlighted),
              TTStyleSheet::globalStyleSheet()->styleWithSelector("toolbarRoundButton:", 1).get());
    button->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(target->taps, std::vector<std::string>{"Save"});
}

TEST(TTButtonBarTest, WithoutButtonsNothingIsPlacedAndRemovingEmptiesTheBar) {
    Ref<TTButtonBar> bar = makeView<TTButtonBar>(makeRect(0, 0, 320, 44));
    // A subview that is not a button; its frame must survive layout whether or not the bar holds
    // buttons.
    Ref<View> other = makeView<View>(makeRect(1, 2, 3, 4));
    bar->addSubview(other.get());
    bar->layoutIfNeeded();
    EXPECT_EQ(other->frame(), makeRect(1, 2, 3, 4));

    Ref<Target> target = make<Target>();
    bar->addButton("a", target.get(), SEL(Target, tapped));
    bar->addButton("b", target.get(), SEL(Target, tapped));
    // Held here so the removed button stays alive and its superview can be checked after removal.
    Ref<TTButton> kept = bar->buttons().front();
    bar->removeButtons();
    EXPECT_TRUE(bar->buttons().empty());
    EXPECT_FALSE(kept->superview());
    // Only the non-button subview remains.
    EXPECT_EQ(bar->subviews().size(), 1u);
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_EQ(other->frame(), makeRect(1, 2, 3, 4));
}

} // namespace tt_button_bar_test
