/*
 * Checks a button built from a base picture name. The button holds a one-item menu at its own
 * position. It finds its normal and selected pictures either from class-wide suffixes or from
 * sprite-sheet frames, and calls its target with the item when tapped. It also passes enabling,
 * colour and opacity down to the menu and the pictures. The fixture resets the suffixes around
 * each test; its helpers make a button aimed at one recorder, reach the menu's single item, and
 * compare picture textures with the texture cache's entries by file name.
 */
#include "QuibExtensions/ClassesFreeSourceCode/SimpleButton.h"

#include <string>
#include <vector>

#include "engine/CCLayer.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"
#include "tests/extensions/ExtensionsTestSupport.h"

namespace simple_button_test {

using platform::make;
using platform::Ref;

// Keeps every sender in order, so a test can check both how many presses arrived and which item
// sent each one.
class Presses : public platform::Object {
public:
    void pressed(platform::Object* sender) { senders.push_back(sender); }
    std::vector<platform::Object*> senders;
};

class SimpleButtonTest : public ExtensionsTest {
protected:
    void SetUp() override {
        ExtensionsTest::SetUp();
        restoreSuffixes();
    }
    void TearDown() override {
        restoreSuffixes();
        ExtensionsTest::TearDown();
    }
    // The suffixes are class-wide state, so they are reset both before and after each test to keep
    // one test's settings out of the next; these are the values the first test reads back as the
    // defaults.
    static void restoreSuffixes() {
        SimpleButton::setDeviceSuffix("");
        SimpleButton::setSelectedImageSuffix("-selected");
    }

    Ref<SimpleButton> button(const std::string& base, CGPoint at = CGPoint{100, 100}) {
        return SimpleButton::simpleButtonAtPosition(at, base, presses.get(), SEL(Presses, pressed));
    }
    // Relies on the menu's first child being the button's item; the first test asserts that the
    // menu has just one child.
    static CCMenuItemSprite* item(SimpleButton* b) {
        return static_cast<CCMenuItemSprite*>(b->menu()->children()->objectAtIndex(0));
    }
    // Gives null for a picture that is not a sprite, so the comparisons below also fail when an
    // image is of another kind.
    static CCTexture2D* textureOf(CCNode* image) {
        auto* sprite = dynamic_cast<CCSprite*>(image);
        return sprite ? sprite->texture() : nullptr;
    }
    // Gives null for a file the cache has not loaded, which is why each comparison is preceded by
    // an assertion that the file's texture exists, so two nulls never count as a match.
    static CCTexture2D* fileTexture(const std::string& name) {
        return CCTextureCache::sharedTextureCache()->textureForKey(name).get();
    }

    Ref<Presses> presses = make<Presses>();
};

TEST_F(SimpleButtonTest, PicturesAreFoundByTheBaseNameAndTheClassWideSuffixes) {
    for (const char* name :
         {"play.png", "play-selected.png", "play-hd.png", "play-selected-hd.png", "play_on-hd.png"})
        addPicture(name, 30, 20);
    EXPECT_EQ(SimpleButton::deviceSuffix(), "");
    EXPECT_EQ(SimpleButton::selectedImageSuffix(), "-selected");

    struct Case {
        const char* device;
        const char* selected;
        const char* normalFile;
        const char* selectedFile;
    };
    // The normal file is the base name plus the device suffix, and the selected file puts the
    // selected suffix before the device suffix: "play" with "_on" and "-hd" gives
    // "play_on-hd.png", while "play-selected-hd.png", also present, is passed over.
    const Case cases[] = {
        {"", "-selected", "play.png", "play-selected.png"},
        {"-hd", "-selected", "play-hd.png", "play-selected-hd.png"},
        {"-hd", "_on", "play-hd.png", "play_on-hd.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device '" << c.device << "' selected '" << c.selected << "'");
        SimpleButton::setDeviceSuffix(c.device);
        SimpleButton::setSelectedImageSuffix(c.selected);
        Ref<SimpleButton> b = button("play");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->menu()->parent(), b.get());
        EXPECT_EQ(b->menu()->position(), (CGPoint{100, 100}));
        ASSERT_EQ(b->menu()->children()->count(), 1u);
        ASSERT_NE(fileTexture(c.normalFile), nullptr);
        EXPECT_EQ(textureOf(item(b.get())->normalImage()), fileTexture(c.normalFile));
        ASSERT_NE(fileTexture(c.selectedFile), nullptr);
        EXPECT_EQ(textureOf(item(b.get())->selectedImage()), fileTexture(c.selectedFile));
        // A button built this way has no disabled picture.
        EXPECT_EQ(item(b.get())->disabledImage(), nullptr);
    }
}

TEST_F(SimpleButtonTest, AFrameOfTheNormalNameTakesBothPicturesFromTheSpriteSheets) {
    // Files of both names exist too; the sheet wins for both, even where it lacks the selected frame.
    addPicture("play.png", 30, 20);
    addPicture("play-selected.png", 30, 20);
    addPicture("stop.png", 30, 20);
    // The sheet's texture is loaded through the cache and frames are cut from it under file names;
    // "play.png" gets a frame but "play-selected.png" does not, while "stop" gets both.
    Ref<CCTexture2D> sheet = CCTextureCache::sharedTextureCache()->addImage(addPicture("sheet.png", 64, 64));
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFrame(
        CCSpriteFrame::frameWithTexture(sheet.get(), CGRectMake(0, 0, 16, 8), CGPointZero).get(), "play.png");
    frames->addSpriteFrame(
        CCSpriteFrame::frameWithTexture(sheet.get(), CGRectMake(0, 8, 16, 8), CGPointZero).get(), "stop.png");
    frames->addSpriteFrame(
        CCSpriteFrame::frameWithTexture(sheet.get(), CGRectMake(16, 8, 16, 8), CGPointZero).get(),
        "stop-selected.png");

    Ref<SimpleButton> play = button("play");
    ASSERT_TRUE(play);
    auto* normal = dynamic_cast<CCSprite*>(item(play.get())->normalImage());
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->texture(), sheet.get());
    EXPECT_EQ(normal->textureRect(), CGRectMake(0, 0, 16, 8));
    // Once the normal name is found as a frame, the selected picture is looked up only among
    // frames, so the missing frame leaves no selected image and the file on disk is never loaded.
    EXPECT_EQ(item(play.get())->selectedImage(), nullptr);
    EXPECT_EQ(fileTexture("play-selected.png"), nullptr) << "the selected file is not read";
    item(play.get())->selected();
    EXPECT_EQ(item(play.get())->shownImage(), normal) << "pressed, it shows the normal picture";

    Ref<SimpleButton> stop = button("stop");
    ASSERT_TRUE(stop);
    auto* selected = dynamic_cast<CCSprite*>(item(stop.get())->selectedImage());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->textureRect(), CGRectMake(16, 8, 16, 8));
    // The stop file is never loaded either, since its frame was found first.
    EXPECT_EQ(fileTexture("stop.png"), nullptr);
}

TEST_F(SimpleButtonTest, ATapCallsTheTargetWithTheItemAndMissingPicturesGiveNoButton) {
    addPicture("play.png", 30, 20);
    Ref<SimpleButton> b = button("play");
    ASSERT_TRUE(b);
    EXPECT_EQ(item(b.get())->selectedImage(), nullptr) << "no play-selected.png";
    scene->addChild(b.get());
    // A point a few points off the button's position of (100, 100) reaches its item.
    tap(CGPoint{105, 95});
    // The target's selector receives the menu item, not the button, as its sender.
    EXPECT_EQ(presses->senders, std::vector<platform::Object*>{item(b.get())});

    // With no picture of the base name there is no button at all; a null target instead fails an
    // assertion with the message below.
    EXPECT_FALSE(button("nothing"));
    EXPECT_EQ(test::assertionMessage([] {
                  SimpleButton::simpleButtonAtPosition(CGPoint{}, "play", nullptr, SEL(Presses, pressed));
              }),
              "SimpleButton - target is nil!");
}

TEST_F(SimpleButtonTest, DisablingAllButtonsReachesButtonsNestedInLayers) {
    addPicture("play.png", 30, 20);
    Ref<SimpleButton> top = button("play", CGPoint{100, 100});
    Ref<SimpleButton> nested = button("play", CGPoint{300, 100});
    Ref<CCLayer> outer = CCLayer::node(), inner = CCLayer::node();
    inner->addChild(nested.get());
    outer->addChild(inner.get());
    scene->addChild(outer.get());
    scene->addChild(top.get());
    // A plain node without children checks that the walk copes with a child that has nothing
    // beneath it.
    scene->addChild(CCNode::node().get()); // no children at all

    // Starting from the scene's children, the call reaches the button two layers deep as well as
    // the one at the top.
    SimpleButton::setIsEnabledForAllButtons(scene->children(), false);
    for (SimpleButton* b : {top.get(), nested.get()}) {
        EXPECT_FALSE(b->menu()->isTouchEnabled());
        EXPECT_FALSE(item(b)->isEnabled());
    }
    tap(CGPoint{100, 100});
    tap(CGPoint{300, 100});
    EXPECT_TRUE(presses->senders.empty());

    SimpleButton::setIsEnabledForAllButtons(scene->children(), true);
    tap(CGPoint{100, 100});
    tap(CGPoint{300, 100});
    // Re-enabling restores both buttons, and the taps report in the order they were made.
    EXPECT_EQ(presses->senders, (std::vector<platform::Object*>{item(top.get()), item(nested.get())}));
}

TEST_F(SimpleButtonTest, ColourAndOpacityReachTheMenuAndItsPictures) {
    addPicture("play.png", 30, 20);
    addPicture("play-selected.png", 30, 20);
    Ref<SimpleButton> b = button("play");
    // A new button starts fully opaque and white.
    EXPECT_EQ(b->opacity(), 255);
    EXPECT_EQ(b->color(), (ccColor3B{255, 255, 255}));
    b->setOpacity(70);
    b->setColor(ccColor3B{10, 20, 30});
    EXPECT_EQ(b->opacity(), 70);
    EXPECT_EQ(b->color(), (ccColor3B{10, 20, 30}));
    EXPECT_EQ(b->menu()->opacity(), 70);
    for (CCNode* image : {item(b.get())->normalImage(), item(b.get())->selectedImage()}) {
        // Both pictures exist here, so both are sprites whose opacity and colour can be read.
        auto* sprite = static_cast<CCSprite*>(image);
        EXPECT_EQ(sprite->opacity(), 70);
        EXPECT_EQ(sprite->color(), (ccColor3B{10, 20, 30}));
    }
}

} // namespace simple_button_test
