/*
 * Checks that FacebookButton builds a menu at a fixed point (297, 457). The menu holds a sprite
 * item showing the cached "facebook_button.png" texture. Activating that item calls the given
 * selector on its target. Presses only counts those calls.
 */
#include "QuibExtensions/ClassesFreeSourceCode/FacebookButton.h"

#include "engine/CCSprite.h"
#include "tests/extensions/ExtensionsTestSupport.h"

namespace facebook_button_test {

using platform::make;
using platform::Ref;

class Presses : public platform::Object {
public:
    void pressed() { ++count; }
    int count = 0;
};

class FacebookButtonTest : public ExtensionsTest {};

TEST_F(FacebookButtonTest, IsASimpleButtonOfItsOwnPicturesAtItsPlace) {
    addPicture("facebook_button.png", 40, 20);
    auto presses = make<Presses>();
    Ref<FacebookButton> button =
        FacebookButton::facebookButtonWithTarget(presses.get(), SEL(Presses, pressed));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->menu()->position(), (CGPoint{297, 457}));
    auto* item = static_cast<CCMenuItemSprite*>(button->menu()->children()->objectAtIndex(0));
    EXPECT_EQ(static_cast<CCSprite*>(item->normalImage())->texture(),
              CCTextureCache::sharedTextureCache()->textureForKey("facebook_button.png").get());
    // Activating the item directly, with no touches, must reach the target's selector once.
    item->activate();
    EXPECT_EQ(presses->count, 1);
}

} // namespace facebook_button_test
