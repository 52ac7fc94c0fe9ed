/*
 * Checks LayoutHelper, a draggable copy of a sprite, label or button used to place things by hand.
 * The helper sits over its parent at z 9999 and holds that parent only weakly. It shows its own
 * position in a magenta label. Dragging dims the copy, moves the helper and rewrites the label.
 * blink toggles the copy's opacity except while a drag is under way.
 */
#include "QuibExtensions/ClassesFreeSourceCode/LayoutHelper.h"

#include "engine/CCLayer.h"
#include "tests/extensions/ExtensionsTestSupport.h"

namespace layout_helper_test {

using platform::make;
using platform::Ref;
using platform::Weak;

// Target for the SimpleButton case. It counts presses that should never come once the button is
// replaced.
class Target : public platform::Object {
public:
    void pressed() { ++presses; }
    int presses = 0;
};

class LayoutHelperTest : public ExtensionsTest {
protected:
    void SetUp() override {
        ExtensionsTest::SetUp();
        // Every test here uses ball.png, and a fresh layer in the scene serves as the default
        // parent.
        addPicture("ball.png", 16, 16);
        parent = CCLayer::node();
        scene->addChild(parent.get());
    }
    void TearDown() override {
        // The fixture drops its reference to the layer before the base teardown, so it no longer
        // holds the layer while the scene is torn down.
        parent = nullptr;
        ExtensionsTest::TearDown();
    }

    // A standard touch phase for the finger at a GL point.
    void touches(unsigned phase, CGPoint gl) {
        // Any phase other than began or moved is treated as the finger lifting.
        Ref<platform::Touch> touch = phase == kCCTouchBegan   ? driver.down(screen(gl))
                                     : phase == kCCTouchMoved ? driver.move(screen(gl))
                                                              : driver.up(screen(gl));
        // The touch goes straight to the dispatcher, with no event object.
        dispatcher()->touches(platform::TouchSet{touch.get()}, nullptr, phase);
    }

    Ref<CCLayer> parent;
};

TEST_F(LayoutHelperTest, ACopyOfTheSpriteIsShownWithItsPositionOverTheParent) {
    Ref<CCSprite> ball = CCSprite::spriteWithFile("ball.png");
    ball->setPosition(CGPoint{30, 40});
    ball->setAnchorPoint(CGPoint{0, 1});
    // The retain count is taken before the helper exists. An unchanged count afterwards shows the
    // helper keeps no strong reference to its parent.
    const unsigned parentCount = parent->retainCount();
    Ref<LayoutHelper> helper = LayoutHelper::helperWithSprite(ball.get(), parent.get());
    ASSERT_TRUE(helper);

    EXPECT_EQ(helper->parent(), parent.get());
    EXPECT_EQ(helper->zOrder(), 9999);
    EXPECT_EQ(helper->parentNode(), parent.get());
    EXPECT_EQ(parent->retainCount(), parentCount) << "the parent is not held by the helper";
    EXPECT_TRUE(helper->isTouchEnabled());

    CCSprite* copy = helper->sprite();
    EXPECT_NE(copy, ball.get());
    EXPECT_EQ(copy->parent(), helper.get());
    EXPECT_EQ(copy->zOrder(), 0);
    EXPECT_EQ(copy->texture(), ball->texture());
    EXPECT_EQ(copy->position(), (CGPoint{30, 40}));
    EXPECT_EQ(copy->anchorPoint(), (CGPoint{0, 1}));

    CCLabel* label = helper->positionLabel();
    EXPECT_EQ(label->parent(), helper.get());
    EXPECT_EQ(label->zOrder(), 1);
    // The label starts at "0, 0" even though the copy sits at (30, 40). The label tracks the
    // helper's position, not the copy's.
    EXPECT_EQ(label->string(), "0, 0");
    EXPECT_EQ(label->fontName(), "Verdana");
    EXPECT_EQ(label->fontSize(), 20);
    EXPECT_EQ(label->color(), (ccColor3B{255, 0, 255}));
}

TEST_F(LayoutHelperTest, DraggingMovesTheHelperAndWritesItsPosition) {
    Ref<LayoutHelper> helper =
        LayoutHelper::helperWithSprite(CCSprite::spriteWithFile("ball.png").get(), parent.get());
    touches(kCCTouchBegan, CGPoint{10, 10});
    EXPECT_TRUE(helper->isDragging());
    EXPECT_EQ(helper->sprite()->opacity(), 80);
    // Moving the finger sets the helper's position exactly. The label rounds each coordinate:
    // 123.4 gives 123 and 201.6 gives 202.
    touches(kCCTouchMoved, CGPoint{123.4f, 201.6f});
    EXPECT_EQ(helper->position(), (CGPoint{123.4f, 201.6f}));
    EXPECT_EQ(helper->positionLabel()->string(), "123, 202");
    // A blink during a drag must leave the dragging opacity of 80 alone.
    helper->blink(0);
    EXPECT_EQ(helper->sprite()->opacity(), 80) << "no blinking while dragging";
    touches(kCCTouchEnded, CGPoint{123.4f, 201.6f});
    EXPECT_FALSE(helper->isDragging());
    EXPECT_EQ(helper->sprite()->opacity(), 255);

    struct Case {
        uint8_t before, after;
    };
    // A blink turns full opacity 255 into 1, and turns any other value, such as 1 or 80, back into
    // 255.
    for (Case c : {Case{255, 1}, Case{1, 255}, Case{80, 255}}) {
        helper->sprite()->setOpacity(c.before);
        helper->blink(0.5f);
        EXPECT_EQ(helper->sprite()->opacity(), c.after) << int(c.before);
    }
}

TEST_F(LayoutHelperTest, TheHelperGoesWithItsParent) {
    // A weak reference lets the helper die once the owner goes out of scope, as long as nothing
    // forms a cycle.
    Weak<LayoutHelper> helper;
    {
        Ref<CCNode> owner = CCNode::node();
        helper =
            LayoutHelper::helperWithSprite(CCSprite::spriteWithFile("ball.png").get(), owner.get()).get();
        ASSERT_TRUE(helper);
    }
    EXPECT_FALSE(helper) << "no cycle keeps the parent and the helper alive";
}

TEST_F(LayoutHelperTest, ALabelIsCopiedFromItsTexture) {
    Ref<CCLabel> label = CCLabel::labelWithString("Hi", "Verdana", 16);
    ASSERT_TRUE(label->texture());
    label->setPosition(CGPoint{50, 60});
    // For a label, the copy reuses the label's texture, takes anchor (0, 0) and keeps the label's
    // position.
    Ref<LayoutHelper> helper = LayoutHelper::helperWithLabel(label.get(), parent.get());
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->sprite()->texture(), label->texture());
    EXPECT_EQ(helper->sprite()->anchorPoint(), CGPointZero);
    EXPECT_EQ(helper->sprite()->position(), (CGPoint{50, 60}));
}

TEST_F(LayoutHelperTest, AButtonIsReplacedByACopyOfItsNormalPictureAndDisabled) {
    auto target = make<Target>();
    Ref<SimpleButton> button =
        SimpleButton::simpleButtonAtPosition(CGPoint{70, 80}, "ball", target.get(), SEL(Target, pressed));
    ASSERT_TRUE(button);
    parent->addChild(button.get());
    auto* item = static_cast<CCMenuItemSprite*>(button->menu()->children()->objectAtIndex(0));

    // The helper becomes a child of the button itself. It takes the button's position and the
    // texture of the item's normal image. It hides and disables the real item and turns off
    // touches on the menu.
    Ref<LayoutHelper> helper = LayoutHelper::helperWithSimpleButton(button.get());
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->parent(), button.get());
    EXPECT_EQ(helper->parentNode(), button.get());
    EXPECT_EQ(helper->position(), (CGPoint{70, 80}));
    EXPECT_EQ(helper->sprite()->texture(), static_cast<CCSprite*>(item->normalImage())->texture());
    EXPECT_FALSE(item->visible());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(button->menu()->isTouchEnabled());

    Ref<SimpleButton> bare =
        SimpleButton::simpleButtonAtPosition(CGPoint{}, "ball", target.get(), SEL(Target, pressed));
    // A menu without items leaves no source sprite to copy, so an assertion is raised.
    bare->menu()->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(test::assertionMessage([&] { LayoutHelper::helperWithSimpleButton(bare.get()); }),
              "source sprite not found!");
}

} // namespace layout_helper_test
