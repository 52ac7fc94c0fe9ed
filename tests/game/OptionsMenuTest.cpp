// The options screen: the sliders apply and store the volumes at once, the effects slider keeps at most
// one volume sample playing, save stops it, and the stored values outlive the screen.
#include <gtest/gtest.h>

#include "QuibExtensions/ClassesFreeSourceCode/Slider.h"
#include "game/OptionsMenu.h"
#include "tests/game/MenuTesting.h"

namespace options_menu_test {

// Fixture for the options screen on test::MenuFixture; options() returns the screen that
// screen<OptionsMenu>() finds, and the tests rely on it being null once the screen has gone (see
// the ASSERT_FALSE after afterFade).
class OptionsMenuTest : public test::MenuFixture {
protected:
    OptionsMenu* options() { return screen<OptionsMenu>(); }
};

// The volumes are set on sounds before show(), so the sliders are built from them. Values are
// compared within 0.01, but positions must match exactly. The effects slider must drag live, so
// its callback runs while the thumb moves and not only when it is released.
TEST_F(OptionsMenuTest, TheSlidersStartAtTheCurrentVolumesAtTheirPlaces) {
    sounds->musicVolume = 0.25f;
    sounds->fxVolume = 0.75f;
    show(OptionsMenu::scene());
    ASSERT_TRUE(options());
    ASSERT_TRUE(options()->musicSlider());
    ASSERT_TRUE(options()->effectsSlider());
    EXPECT_NEAR(options()->musicSlider()->value(), 0.25f, 0.01f);
    EXPECT_NEAR(options()->effectsSlider()->value(), 0.75f, 0.01f);
    EXPECT_EQ(options()->musicSlider()->position(), (CGPoint{304, 186}));
    EXPECT_EQ(options()->effectsSlider()->position(), (CGPoint{304, 150}));
    EXPECT_TRUE(options()->effectsSlider()->liveDragging());
}

TEST_F(OptionsMenuTest, EachEffectsMoveStopsThePreviousSampleAndSaveStopsTheLast) {
    show(OptionsMenu::scene());
    ASSERT_TRUE(options());
    Slider* effects = options()->effectsSlider();
    effects->setValue(0.5f);
    // The callback is invoked directly with the thumb as its sender, after setValue, so it reads
    // the slider's new value.
    options()->sliderCallbackEffects(effects->thumb());
    EXPECT_TRUE(sounds->stopped.empty()) << "nothing played before";
    // The id of the first sample is taken only after the first move, so the second move must stop
    // exactly that sample and no other.
    uint32_t first = options()->effectId();
    effects->setValue(0.25f);
    options()->sliderCallbackEffects(effects->thumb());
    EXPECT_EQ(sounds->stopped, (std::vector<uint32_t>{first}));
    EXPECT_NEAR(sounds->fxVolume, 0.25f, 0.01f);
    // Two moves mean two plays of the volume sample, counted by file name in the order they were
    // played.
    EXPECT_EQ(std::count(sounds->effects.begin(), sounds->effects.end(), "sfx_volume_option.mp3"), 2);

    uint32_t last = options()->effectId();
    // Save with a null sender must stop the sample that is still playing, which is the id read
    // just before. It adds that id after the first one and plays exactly one button sound.
    options()->onSave(nullptr);
    EXPECT_EQ(sounds->stopped, (std::vector<uint32_t>{first, last}));
    EXPECT_EQ(sounds->buttonSounds(), 1);
}

TEST_F(OptionsMenuTest, VolumesAreStoredAndReadBackByAFreshDefaultsAfterTheScreenGoes) {
    show(OptionsMenu::scene());
    ASSERT_TRUE(options());
    options()->musicSlider()->setValue(0.5f);
    options()->sliderCallbackMusic(options()->musicSlider()->thumb());
    options()->effectsSlider()->setValue(0.25f);
    options()->sliderCallbackEffects(options()->effectsSlider()->thumb());
    EXPECT_NEAR(sounds->musicVolume, 0.5f, 0.01f);
    options()->onSave(nullptr);
    // afterFade lets the screen's exit finish; only after it does options() return null.
    afterFade();
    ASSERT_FALSE(options()) << "the options screen is gone";

    platform::UserDefaults::resetStandardUserDefaults(); // drop it unwritten: only what was synchronised
                                                         // counts
    auto fresh = platform::UserDefaults::standardUserDefaults();
    // The values are read from a new defaults object, so they pass only if the screen wrote and
    // synchronised both keys.
    EXPECT_NEAR(fresh->floatForKey("kMusicVolume"), 0.5f, 0.01f);
    EXPECT_NEAR(fresh->floatForKey("kEffectsVolume"), 0.25f, 0.01f);
}

} // namespace options_menu_test
