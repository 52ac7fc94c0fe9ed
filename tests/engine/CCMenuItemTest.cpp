/*
 * Exercises the menu-item family through its public calls: plain items that call a target's
 * selector or a block, label items that forward string, colour and opacity to their label and zoom
 * while selected, sprite items that draw one image per state, toggles that cycle through
 * sub-items, and items that load their own labels and images from files. Label tests run the item
 * as a running node and drive its zoom with fixture ticks. Toggle tests share three label
 * sub-items built in SetUp. The resource fixture restores the class-wide font after each test,
 * because those settings outlive a single item.
 */
#include "engine/CCMenuItem.h"

#include <functional>

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"

#include "MenuTestSupport.h"
#include "NodeTestSupport.h"
#include "engine/CCLabel.h"
#include "engine/CCLabelAtlas.h"
#include "engine/CCSprite.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "tests/engine/AtlasTestSupport.h"

namespace cc_menu_item_test {

using menutest::FakeLabel;
using menutest::Log;
using menutest::Recorder;
using menutest::RGBANode;

// Adds nothing to EngineFixture; the label and toggle fixtures below derive from it, so they share
// its engine set-up.
class CCMenuItemTest : public EngineFixture {};

TEST_F(CCMenuItemTest, ActivationCallsTheTargetOrTheBlockWithTheItem) {
    auto target = make<Recorder>();
    Log blockLog;
    struct Case {
        const char* name;
        Ref<CCMenuItem> item;
        Log expected;
    };
    // Each Recorder selector writes a different entry: the object-sender and item-sender forms
    // append the sender's tag after a colon, and the argument-free one writes only its name. The
    // block case expects an empty target log because its block writes to blockLog instead. Items
    // with no selector or no target are still made but call nothing.
    Case cases[] = {
        {"sender as object", CCMenuItem::itemWithTarget(target.get(), SEL(Recorder, pressed)), {"target:7"}},
        {"sender as item", CCMenuItem::itemWithTarget(target.get(), SEL(Recorder, item)), {"target.item:7"}},
        {"no argument", CCMenuItem::itemWithTarget(target.get(), SEL(Recorder, plain)), {"target"}},
        {"no selector", CCMenuItem::itemWithTarget(target.get(), {}), {}},
        {"no target", CCMenuItem::itemWithTarget(nullptr, SEL(Recorder, plain)), {}},
        {"block",
         CCMenuItem::itemWithBlock(
             [&](CCMenuItem* sender) { blockLog.push_back(std::to_string(sender->tag())); }),
         {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->log.clear();
        blockLog.clear();
        ASSERT_TRUE(c.item);
        // Tag 7 makes the sender visible in every log entry, so a wrong sender would show up as a
        // different number.
        c.item->setTag(7);
        EXPECT_TRUE(c.item->isEnabled());
        EXPECT_FALSE(c.item->isSelected());
        EXPECT_EQ(c.item->anchorPoint(), (CGPoint{0.5f, 0.5f}));
        c.item->activate();
        EXPECT_EQ(target->log, c.expected);
        // Only the block case records anything in blockLog, and it records the sender's tag as
        // text.
        EXPECT_EQ(blockLog, std::string(c.name) == "block" ? Log{"7"} : Log{});

        target->log.clear();
        blockLog.clear();
        // The same item that just reached its callee while enabled must stay silent once disabled.
        c.item->setIsEnabled(false);
        c.item->activate();
        EXPECT_TRUE(target->log.empty() && blockLog.empty()) << "a disabled item calls nothing";
    }
}

TEST_F(CCMenuItemTest, AnItemWhoseTargetIsGoneDoesNothing) {
    auto target = make<Recorder>();
    auto item = CCMenuItem::itemWithTarget(target.get(), SEL(Recorder, pressed));
    // A retain count of one means the item keeps only a non-owning link to its target.
    EXPECT_EQ(target->retainCount(), 1u) << "the target is not held";
    // Dropping the last reference destroys the recorder; the item's target then reads back as
    // null, so the link is cleared rather than left dangling.
    target = nullptr;
    EXPECT_EQ(item->target(), nullptr);
    item->activate(); // must not reach the destroyed target
}

TEST_F(CCMenuItemTest, InitIsRefusedAndRectIsInTheParentsSpace) {
    auto item = make<CCMenuItem>();
    try {
        // A bare init throws a named platform::Exception, so items have to come from one of the
        // factory functions such as itemWithTarget.
        item->init();
        ADD_FAILURE() << "init accepted";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), "MenuItemInit");
        EXPECT_EQ(e.reason(), "Init not supported. Use InitFromString");
    }

    item = CCMenuItem::itemWithTarget(nullptr, {});
    item->setContentSize(CGSize{40, 20});
    item->setPosition(CGPoint{100, 50});
    // rect is position minus anchor times size: (100 − 0.5·40, 50 − 0.5·20) = (80, 40); with
    // anchor (0, 1) it becomes (100 − 0, 50 − 20) = (100, 30).
    EXPECT_EQ(item->rect(), CGRectMake(80, 40, 40, 20));
    item->setAnchorPoint(CGPoint{0, 1});
    EXPECT_EQ(item->rect(), CGRectMake(100, 30, 40, 20));
}

// ---- Label items

class CCMenuItemLabelTest : public CCMenuItemTest {
protected:
    void SetUp() override {
        CCMenuItemTest::SetUp();
        label = FakeLabel::make("Play");
        item = CCMenuItemLabel::itemWithLabel(label.get(), target.get(), SEL(Recorder, plain));
        item->onEnter(); // actions run on running nodes only
    }
    void TearDown() override {
        // onExit and cleanup stop any zoom action started by selected before the engine fixture is
        // torn down.
        item->onExit();
        item->cleanup();
        CCMenuItemTest::TearDown();
    }
    // The zoom's first step starts its clock; the next ones move it.
    void zoomFor(float seconds) {
        tick(0);
        tick(seconds);
    }

    // This is a member initialiser, so the recorder exists before SetUp hands it to the item.
    Ref<Recorder> target = make<Recorder>();
    Ref<FakeLabel> label;
    Ref<CCMenuItemLabel> item;
};

TEST_F(CCMenuItemLabelTest, TakesTheLabelsSizeAndPassesStringColourAndOpacityToIt) {
    // The expected sizes show the fake label is 10 points per character and 20 high: "Play" is 40
    // × 20 and "Quit!" is 50 × 20, and the item takes the new size again after setString.
    EXPECT_EQ(item->contentSize(), (CGSize{40, 20}));
    item->setString("Quit!");
    EXPECT_EQ(label->string(), "Quit!");
    EXPECT_EQ(item->contentSize(), (CGSize{50, 20}));
    item->setColor(ccRED);
    item->setOpacity(90);
    EXPECT_EQ(label->color(), ccRED);
    EXPECT_EQ(item->color(), ccRED);
    EXPECT_EQ(item->opacity(), 90);
    item->draw();
    EXPECT_EQ(label->draws, 1) << "the item draws its label";
}

TEST_F(CCMenuItemLabelTest, SelectingZoomsInUnselectingZoomsBackActivatingSnapsBack) {
    // From a scale of 2, selecting zooms to 1.2 times that, 2.4, over 0.1 s. Unselecting returns
    // at the same rate, so it is half way at 2.2 after 0.05 s and back at 2, no further, after
    // another 0.1 s.
    item->setScale(2);
    item->selected();
    EXPECT_TRUE(item->isSelected());
    zoomFor(0.1f);
    EXPECT_FLOAT_EQ(item->scale(), 2.4f);
    item->unselected();
    zoomFor(0.05f);
    EXPECT_FLOAT_EQ(item->scale(), 2.2f);
    zoomFor(0.1f);
    EXPECT_FLOAT_EQ(item->scale(), 2);

    item->selected();
    zoomFor(0.05f);
    // Activating in the middle of a zoom stops the action and puts back the scale from before the
    // zoom, and the target is still called.
    item->activate();
    EXPECT_FLOAT_EQ(item->scale(), 2);
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    EXPECT_EQ(target->log, Log{"target"});
}

TEST_F(CCMenuItemLabelTest, SelectingAgainDuringTheZoomBackKeepsTheOriginalScale) {
    // At scale 1, the full zoom is 1.2 and half way back is 1.1. Selecting again aims at 1.2
    // again, not 1.1 × 1.2 = 1.32, so the remembered original scale survives a zoom that is cut
    // short.
    item->selected();
    zoomFor(0.1f);
    item->unselected();
    zoomFor(0.05f); // half way back: 1.1
    item->selected();
    zoomFor(0.1f);
    EXPECT_FLOAT_EQ(item->scale(), 1.2f);
    item->activate();
    EXPECT_FLOAT_EQ(item->scale(), 1) << "not the scale it had half way back";
}

TEST_F(CCMenuItemLabelTest, DisablingGreysTheLabelAndEnablingRestoresItsColour) {
    // Disabling saves the label's colour and greys it to 126, 126, 126. A second disable must not
    // save the grey over it, which the final restore to (10, 200, 30) proves. While disabled,
    // selected neither marks the item nor starts a zoom, and activate calls nothing.
    label->setColor(ccc3(10, 200, 30));
    item->setIsEnabled(false);
    EXPECT_EQ(label->color(), ccc3(126, 126, 126));
    item->setIsEnabled(false); // no change: the saved colour stays
    item->selected();
    item->activate();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    EXPECT_TRUE(target->log.empty());
    item->setIsEnabled(true);
    EXPECT_EQ(label->color(), ccc3(10, 200, 30));
}

// ---- Sprite items

TEST_F(CCMenuItemTest, ASpriteItemDrawsTheImageOfItsStateOrElseTheNormalOne) {
    // Each image has its own size, but the item's content size always follows the normal image, 60
    // × 30.
    auto normal = menutest::image(60, 30), selected = menutest::image(70, 35),
         disabled = menutest::image(5, 5);
    struct Case {
        const char* name;
        bool withSelected, withDisabled, isSelected, isEnabled;
        RGBANode* shown;
    };
    // The disabled image wins over the selected one, and a state without its own image falls back
    // to the normal image.
    const Case cases[] = {
        {"normal", true, true, false, true, normal.get()},
        {"selected", true, true, true, true, selected.get()},
        {"disabled", true, true, false, false, disabled.get()},
        {"disabled while selected", true, true, true, false, disabled.get()},
        {"selected without a selected image", false, true, true, true, normal.get()},
        {"disabled without a disabled image", true, false, false, false, normal.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item =
            CCMenuItemSprite::itemFromNormalSprite(normal.get(), c.withSelected ? selected.get() : nullptr,
                                                   c.withDisabled ? disabled.get() : nullptr, nullptr, {});
        EXPECT_EQ(item->contentSize(), (CGSize{60, 30}));
        // Selecting comes before disabling, so the "disabled while selected" case really holds
        // both states.
        if (c.isSelected) item->selected();
        item->setIsEnabled(c.isEnabled);
        // All cases share the three images, so their draw counters are reset before each draw.
        for (RGBANode* image : {normal.get(), selected.get(), disabled.get()})
            image->draws = 0;
        item->draw();
        EXPECT_EQ(c.shown->draws, 1);
        EXPECT_EQ(normal->draws + selected->draws + disabled->draws, 1) << "only one image is drawn";
        // The item draws the chosen image itself; none of the images is added as a child node.
        EXPECT_EQ(item->children(), nullptr) << "the images are not children";
    }
}

TEST_F(CCMenuItemTest, ASpriteItemSetsColourAndOpacityOnAllImagesAndReadsTheNormalOne) {
    auto normal = menutest::image(60, 30), selected = menutest::image(60, 30),
         disabled = menutest::image(60, 30);
    auto item =
        CCMenuItemSprite::itemFromNormalSprite(normal.get(), selected.get(), disabled.get(), nullptr, {});
    // Colour and opacity are written to all three images but read back from the normal one only,
    // so changing normal alone changes what the item reports.
    item->setOpacity(40);
    item->setColor(ccBLUE);
    for (RGBANode* image : {normal.get(), selected.get(), disabled.get()}) {
        EXPECT_EQ(image->opacity(), 40);
        EXPECT_EQ(image->color(), ccBLUE);
    }
    normal->setOpacity(12);
    EXPECT_EQ(item->opacity(), 12);

    auto noDisabled = CCMenuItemSprite::itemFromNormalSprite(normal.get(), selected.get());
    // With no disabled image, the set still reaches normal and selected, and 99 is read back from
    // normal.
    noDisabled->setOpacity(99); // the missing image is skipped
    EXPECT_EQ(noDisabled->opacity(), 99);
}

// ---- Toggles

class CCMenuItemToggleTest : public CCMenuItemTest {
protected:
    void SetUp() override {
        // Labels "xx", "xxx" and "xxxx" give sub-items 20, 30 and 40 wide and tags 10 to 12. The
        // toggle's own tag 1 lets the "target:1" entries show that the toggle, not a sub-item, is
        // the sender.
        CCMenuItemTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            labels[i] = FakeLabel::make(std::string(i + 2, 'x'));
            subItems[i] = CCMenuItemLabel::itemWithLabel(labels[i].get());
            subItems[i]->setTag(10 + i);
        }
        toggle = CCMenuItemToggle::itemWithTarget(target.get(), SEL(Recorder, pressed),
                                                  {subItems[0].get(), subItems[1].get(), subItems[2].get()});
        toggle->setTag(1);
    }
    // The index the target saw, recorded through the toggle's sender.
    std::vector<unsigned> seen;
    Ref<Recorder> target = make<Recorder>();
    Ref<FakeLabel> labels[3];
    Ref<CCMenuItemLabel> subItems[3];
    Ref<CCMenuItemToggle> toggle;
};

TEST_F(CCMenuItemToggleTest, ShowsTheSelectedSubItemCentredAsItsOnlyChild) {
    EXPECT_EQ(toggle->selectedIndex(), 0u);
    EXPECT_EQ(toggle->subItems()->count(), 3u);
    // Index 2 holds the "xxxx" label, so the toggle takes its 40 × 20 size and the sub-item sits
    // at the toggle's centre, (20, 10); the previous sub-item is detached.
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->selectedItem(), subItems[2].get());
    ASSERT_EQ(toggle->children()->count(), 1u);
    EXPECT_EQ(toggle->getChildByTag(kCCCurrentItemTag), subItems[2].get());
    EXPECT_EQ(toggle->contentSize(), (CGSize{40, 20}));
    EXPECT_EQ(subItems[2]->position(), (CGPoint{20, 10}));
    EXPECT_EQ(subItems[0]->parent(), nullptr);

    // 3 is past the last of three indices, and it throws before anything changes.
    EXPECT_THROW(toggle->setSelectedIndex(3), platform::Exception);
    EXPECT_EQ(toggle->selectedItem(), subItems[2].get()) << "a bad index changes nothing";
}

TEST_F(CCMenuItemToggleTest, ActivationMovesToTheNextSubItemBeforeCallingTheTarget) {
    // Sub-items belong to one toggle at a time: this one has its own.
    Ref<CCMenuItem> own[3] = {CCMenuItem::itemWithTarget(nullptr, {}),
                              CCMenuItem::itemWithTarget(nullptr, {}),
                              CCMenuItem::itemWithTarget(nullptr, {})};
    // The block reads the index through its sender, so {1, 2, 0} shows that the index moves on,
    // wrapping after the last item, before the callback runs.
    auto seenIndex = CCMenuItemToggle::itemWithBlock(
        [&](CCMenuItem* sender) { seen.push_back(static_cast<CCMenuItemToggle*>(sender)->selectedIndex()); },
        {own[0].get(), own[1].get(), own[2].get()});
    for (int i = 0; i < 3; ++i)
        seenIndex->activate();
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0}));

    // Three activations of the shared toggle go 0 → 1 → 2 → 0, and each call reports the toggle's
    // tag 1.
    toggle->activate();
    EXPECT_EQ(toggle->selectedIndex(), 1u);
    toggle->activate();
    toggle->activate();
    EXPECT_EQ(toggle->selectedIndex(), 0u);
    EXPECT_EQ(target->log, (Log{"target:1", "target:1", "target:1"}));

    toggle->setIsEnabled(false);
    toggle->activate();
    EXPECT_EQ(toggle->selectedIndex(), 0u) << "a disabled toggle stays";

    toggle->setIsEnabled(true);
    // With no sub-items there is nothing to advance, yet the target is still called, making a
    // fourth entry.
    toggle->setSubItems(CCArray::array().get());
    toggle->activate();
    EXPECT_EQ(target->log.size(), 4u) << "an emptied toggle still calls its target";
}

TEST_F(CCMenuItemToggleTest, StatesColourAndOpacityReachTheSubItems) {
    // selected and unselected are passed on to the current sub-item, index 0.
    toggle->selected();
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_TRUE(subItems[0]->isSelected());
    toggle->unselected();
    EXPECT_FALSE(subItems[0]->isSelected());

    toggle->setColor(ccGREEN);
    toggle->setOpacity(70);
    // Colour and opacity are set before disabling, so each label is grey while disabled, and
    // re-enabling brings back the green the sub-items had.
    toggle->setIsEnabled(false);
    EXPECT_EQ(toggle->color(), ccGREEN);
    EXPECT_EQ(toggle->opacity(), 70);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(subItems[i]->isEnabled());
        EXPECT_EQ(labels[i]->opacity(), 70);
        EXPECT_EQ(labels[i]->color(), ccc3(126, 126, 126)) << "disabled after the colour was set";
    }
    toggle->setIsEnabled(true);
    EXPECT_EQ(labels[1]->color(), ccGREEN);
}

// ---- Items that load their labels and images

class CCMenuItemResourceTest : public AtlasTest {
protected:
    void TearDown() override {
        // Font size and name are class-wide settings. Putting back 32 and "Marker Felt" keeps one
        // test's changes out of the next, and the font test checks that they start there.
        CCMenuItemFont::setFontSize(32);
        CCMenuItemFont::setFontName("Marker Felt");
        AtlasTest::TearDown();
    }
};

TEST_F(CCMenuItemResourceTest, AtlasFontItemsShowALabelAtlasOfTheirString) {
    // The cell map has 16 × 24 cells starting at '.', so three characters give 3 × 16 = 48 wide
    // and one cell, 24, high.
    auto item = CCMenuItemAtlasFont::itemFromString("0.5", writeCellMap(), 16, 24, '.');
    ASSERT_TRUE(item);
    auto* label = dynamic_cast<CCLabelAtlas*>(item->label());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->string(), "0.5");
    EXPECT_EQ(label->mapStartChar(), '.');
    EXPECT_EQ(item->contentSize(), (CGSize{48, 24}));

    // A missing atlas file yields a null item, while an empty string fails an assertion with the
    // message compared below.
    EXPECT_FALSE(CCMenuItemAtlasFont::itemFromString("1", "missing.png", 16, 24, '.'));
    EXPECT_EQ(
        test::assertionMessage([&] { CCMenuItemAtlasFont::itemFromString("", "cells.png", 16, 24, '.'); }),
        "value lenght must be greater than 0");
}

TEST_F(CCMenuItemResourceTest, FontItemsUseTheClassWideFontAtTheTimeTheyAreMade) {
    EXPECT_EQ(CCMenuItemFont::fontSize(), 32);
    EXPECT_EQ(CCMenuItemFont::fontName(), "Marker Felt");
    // Each item reads the class-wide font when it is made, so the later change leaves the first
    // label on Marker Felt 32.
    auto first = CCMenuItemFont::itemFromString("Play");
    CCMenuItemFont::setFontName("Helvetica");
    CCMenuItemFont::setFontSize(18);
    auto second = CCMenuItemFont::itemFromString("Play");
    auto* a = dynamic_cast<CCLabel*>(first->label());
    auto* b = dynamic_cast<CCLabel*>(second->label());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->fontName(), "Marker Felt");
    EXPECT_EQ(a->fontSize(), 32);
    EXPECT_EQ(b->fontName(), "Helvetica");
    EXPECT_EQ(b->fontSize(), 18);
    EXPECT_EQ(second->contentSize(), b->contentSize());
    // The smaller font gives a narrower label, and the item's size is the size of its label.
    EXPECT_LT(second->contentSize().width, first->contentSize().width);
    EXPECT_EQ(test::assertionMessage([&] { CCMenuItemFont::itemFromString(""); }),
              "Value lenght must be greater than 0");
}

TEST_F(CCMenuItemResourceTest, ImageItemsLoadTheirSpritesAndNeedTheNormalOne) {
    // Solid 40 × 20 PNGs are written for the test, and the item's size comes from the normal
    // image.
    writePNG("play.png", 40, 20, {255, 0, 0, 255});
    writePNG("play-on.png", 40, 20, {0, 255, 0, 255});
    auto item = CCMenuItemImage::itemFromNormalImage("play.png", "play-on.png");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->contentSize(), (CGSize{40, 20}));
    EXPECT_TRUE(dynamic_cast<CCSprite*>(item->normalImage()));
    EXPECT_TRUE(dynamic_cast<CCSprite*>(item->selectedImage()));
    EXPECT_EQ(item->disabledImage(), nullptr);

    // A selected image that fails to load leaves that slot null without refusing the item, and
    // selecting then shows the normal image.
    auto noSelected = CCMenuItemImage::itemFromNormalImage("play.png", "gone.png", "play-on.png");
    ASSERT_TRUE(noSelected);
    EXPECT_EQ(noSelected->selectedImage(), nullptr);
    EXPECT_TRUE(noSelected->disabledImage());
    noSelected->selected();
    EXPECT_EQ(noSelected->shownImage(), noSelected->normalImage());

    int pressed = 0;
    auto withBlock =
        CCMenuItemImage::itemFromNormalImage("play.png", "play-on.png", [&](CCMenuItem*) { ++pressed; });
    withBlock->activate();
    EXPECT_EQ(pressed, 1);

    platform::LogCapture log;
    // A missing normal image refuses the item: the factory returns null and logs the file name.
    EXPECT_FALSE(CCMenuItemImage::itemFromNormalImage("gone.png", "play-on.png"));
    EXPECT_TRUE(log.contains("CCMenuItemImage: cannot load the image gone.png"));
}

} // namespace cc_menu_item_test
