// Launcher icons: the badge's text and place, the close button while editing, the lifted look while
// dragged, and touches passed on to the holder.
#include "uitoolkit/ui/TTLauncherButton.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Color.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/ui/TTButtonContent.h"

namespace tt_launcher_button_test {

using namespace platform;

Ref<TTLauncherButton> buttonFor(const std::string& title, bool canDelete,
                                Rect frame = makeRect(0, 0, 107, 103)) {
    Ref<TTLauncherItem> item = make<TTLauncherItem>();
    item->initWithTitle(title, "", "app://" + title, canDelete);
    Ref<TTLauncherButton> button = make<TTLauncherButton>();
    button->initWithItem(item.get());
    button->setFrame(frame);
    return button;
}

// Gives the normal state a picture so that the image part has a place.
void giveImage(TTLauncherButton* button) {
    // The picture is a 57x57 solid blue PNG, so the red-ink count below cannot pick up the picture
    // itself.
    button->contentForState(ControlStateNormal)
        ->setImage(Image::imageWithData(fixtures::makePNG(57, 57, fixtures::solid({0, 0, 220, 255}))).get());
}

// Records each forwarded touch call as a string so the whole sequence can be compared at once;
// "began" also carries the number of touches.
struct Holder : View {
    void touchesBegan(const TouchSet& t, Event*) override {
        seen.push_back("began " + std::to_string(t.count()));
    }
    void touchesMoved(const TouchSet&, Event*) override { seen.push_back("moved"); }
    void touchesEnded(const TouchSet&, Event*) override { seen.push_back("ended"); }
    std::vector<std::string> seen;
};

class TTLauncherButtonTest : public test::UITest {};

TEST_F(TTLauncherButtonTest, TheBadgeShowsPositiveNumbersUpTo99Plus) {
    Ref<TTLauncherButton> button = buttonFor("Mail", false);
    EXPECT_TRUE(button->isVertical());
    EXPECT_EQ(button->titleForState(ControlStateNormal), "Mail");
    button->updateBadge();
    EXPECT_EQ(button->badge(), nullptr) << "no badge until a number is set";

    struct Case {
        int number;
        const char* text; // the badge's text; empty: hidden
    };
    // The cases run in order on one button. 150 is capped to "99+". 0 and -1 hide the badge but
    // keep it, as the ASSERT_NE shows. The final 1 shows that a hidden badge shows again.
    const Case cases[] = {{5, "5"}, {99, "99"}, {150, "99+"}, {0, ""}, {-1, ""}, {1, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        button->item()->setBadgeNumber(c.number);
        button->updateBadge();
        ASSERT_NE(button->badge(), nullptr);
        EXPECT_EQ(button->badge()->isHidden(), *c.text == 0);
        if (*c.text) {
            EXPECT_EQ(button->badge()->text(), c.text);
        }
        // In every case the badge refuses touches, so touches on it go to the button.
        EXPECT_FALSE(button->badge()->isUserInteractionEnabled());
    }
}

TEST_F(TTLauncherButtonTest, TheBadgeAndCloseButtonSitAtTheImageCorners) {
    Ref<TTLauncherButton> button = buttonFor("Notes", true);
    giveImage(button.get());
    button->item()->setBadgeNumber(12);
    button->updateBadge();
    button->setEditing(true);
    button->layoutIfNeeded();
    Rect image = button->rectForImage();
    ASSERT_GT(image.size.width, 0);
    Rect badge = button->badge()->frame(), close = button->closeButton()->frame();
    // The badge overhangs the picture's top right corner by 70% of its width to the right and 25%
    // of its height upward, both floored. For example, a badge 30 wide starts 21 left of the
    // picture's right edge.
    EXPECT_EQ(badge.origin.x, image.origin.x + image.size.width - std::floor(badge.size.width * 0.7));
    EXPECT_EQ(badge.origin.y, image.origin.y - std::floor(badge.size.height * 0.25));
    // The close button is always 26x29 and overhangs the top left corner by floor(26*0.4) = 10 and
    // floor(29*0.4) = 11 pixels.
    EXPECT_EQ(close.size, (Size{26, 29}));
    EXPECT_EQ(close.origin.x, image.origin.x - std::floor(26 * 0.4));
    EXPECT_EQ(close.origin.y, image.origin.y - std::floor(29 * 0.4));

    // Badge ink (red) near the picture's top right corner, on a white ground.
    button->setFrame(makeRect(0, 0, 107, 103));
    button->setBackgroundColor(Color::whiteColor().get());
    Ref<Image> shot = Renderer::renderView(button.get());
    fixtures::saveRender(shot.get(), "launcher-button-badge");
    int red = 0;
    // Counts strongly red pixels in a 12-pixel band straddling the picture's right edge, over the
    // badge's rows.
    for (int y = static_cast<int>(badge.origin.y); y < badge.origin.y + badge.size.height; ++y)
        for (int x = static_cast<int>(image.origin.x + image.size.width) - 6;
             x < image.origin.x + image.size.width + 6; ++x) {
            fixtures::Rgba8 p = fixtures::pixelAt(shot.get(), x, y);
            if (p.r > 150 && p.g < 80 && p.b < 80) ++red;
        }
    EXPECT_GT(red, 10);
    // And none at the picture's top left.
    fixtures::Rgba8 left = fixtures::pixelAt(shot.get(), static_cast<int>(image.origin.x) + 2,
                                             static_cast<int>(image.origin.y) + 2);
    // A pixel two in from the picture's top left must not be red, which places the badge on the
    // right only.
    EXPECT_FALSE(left.r > 150 && left.g < 80 && left.b < 80);
    // The close button's dark disc over the picture's top left corner.
    fixtures::Rgba8 disc = fixtures::pixelAt(shot.get(), static_cast<int>(close.origin.x + 13),
                                             static_cast<int>(close.origin.y + 6));
    // Samples the close button at its horizontal centre (13 of 26) and 6 pixels down; a channel
    // sum under 200 counts as dark.
    EXPECT_LT(disc.r + disc.g + disc.b, 200);
}

TEST_F(TTLauncherButtonTest, OnlyADeletableItemGetsACloseButtonWhileEditing) {
    Ref<TTLauncherButton> fixed = buttonFor("Phone", false);
    fixed->setEditing(true);
    // An item that cannot be deleted gets no close button while editing, and the button has no
    // subviews at all.
    EXPECT_EQ(fixed->closeButton(), nullptr);
    EXPECT_TRUE(fixed->subviews().empty());

    Ref<TTLauncherButton> button = buttonFor("Notes", true);
    button->setEditing(true);
    // This reference keeps the old close button alive after it is removed, so its cleared
    // superview can be checked and it can be compared with the next one.
    Ref<TTButton> first(button->closeButton());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->superview(), button.get());
    button->setEditing(false);
    EXPECT_EQ(first->superview(), nullptr);
    button->setEditing(true);
    EXPECT_NE(button->closeButton(), first.get()) << "made afresh";
    EXPECT_EQ(button->closeButton()->superview(), button.get());
}

TEST_F(TTLauncherButtonTest, DraggingLiftsTheIconAndDroppingPutsItBack) {
    Ref<TTLauncherButton> button = buttonFor("Mail", false);
    button->setHighlighted(true);
    // Dragging clears the highlight that was set before, and setSelected has no effect while
    // dragging.
    button->setDragging(true);
    EXPECT_FALSE(button->isHighlighted());
    button->setSelected(true);
    EXPECT_FALSE(button->isSelected()) << "a dragged icon never looks pressed";
    AffineTransform t = button->transform();
    // A dragged icon is scaled 1.4 on both axes at alpha 0.7; dropping it restores the identity
    // transform and full alpha, and selection works again.
    EXPECT_FLOAT_EQ(t.a, 1.4f);
    EXPECT_FLOAT_EQ(t.d, 1.4f);
    EXPECT_FLOAT_EQ(button->alpha(), 0.7f);
    button->setDragging(false);
    EXPECT_TRUE(affineTransformIsIdentity(button->transform()));
    EXPECT_FLOAT_EQ(button->alpha(), 1.0f);
    button->setSelected(true);
    EXPECT_TRUE(button->isSelected());
}

TEST_F(TTLauncherButtonTest, TouchesGoOnToTheHolderAfterTheButtonsOwnEvents) {
    Ref<Window> window = makeView<Window>(makeRect(0, 0, 320, 480));
    Ref<Holder> holder = makeView<Holder>(makeRect(0, 0, 320, 480));
    Ref<TTLauncherButton> button = buttonFor("Mail", false);
    window->addSubview(holder.get());
    holder->addSubview(button.get());
    window->makeKeyAndVisible();
    // Drags from (50,50) to (60,60) in two steps inside the button's frame at the window origin.
    // The holder sees one began, a moved for each step and an ended.
    touches.drag(Point{50, 50}, Point{60, 60}, 2);
    EXPECT_EQ(holder->seen, (std::vector<std::string>{"began 1", "moved", "moved", "ended"}));
    // Once the gesture is over, the button no longer holds the event.
    EXPECT_EQ(button->touchEvent(), nullptr) << "kept only while the touch-down actions run";
}

} // namespace tt_launcher_button_test
