/*
 * Builds the options screen with both sliders set to the sound player's present volumes. As a
 * thumb moves, its value is applied to the player and stored in the user defaults at once. The
 * effects callback also replays the volume sample, stopping the previous one by its id. Save
 * leaves for the main menu.
 */
#include "game/OptionsMenu.h"

#include "QuibExtensions/ClassesFreeSourceCode/Slider.h"
#include "engine/CCTextureCache.h"
#include "game/GameSounds.h"
#include "game/MainMenu.h"
#include "game/MenuSupport.h"
#include "platform/foundation/UserDefaults.h"

using platform::Ref;

namespace {
float thumbValue(platform::Object* sender) {
    // A sender that is not a slider thumb reads as volume 0, which is then applied and stored.
    auto* thumb = dynamic_cast<SliderThumb*>(sender);
    return thumb ? thumb->value() : 0;
}
} // namespace

Ref<CCScene> OptionsMenu::scene() {
    return game::sceneWithLayer<OptionsMenu>();
}

OptionsMenu::~OptionsMenu() {
    // Flushes the stored volumes when the layer is destroyed, then frees textures that are no
    // longer held.
    platform::UserDefaults::standardUserDefaults()->synchronize();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool OptionsMenu::init() {
    if (!CCLayer::init()) return false;
    CGSize size = game::menuWinSize();
    float s = game::menuScale();
    game::addPicture(this, "2026_options_screen.png");
    game::loadFrameList("buttons.plist");
    game::addButton(this, "2026_savebtn.png", "2026_savebtn_down.png", this, SEL(OptionsMenu, onSave),
                    CGPoint{size.width / 2, 75 * s});
    struct SliderSpec {
        CCMenuItemSelector selector;
        float value, y;
        Slider** slot;
    };
    GameSoundsPlayer* audio = GameSounds::player();
    // The music slider sits above the effects slider, at 186 and 150 points scaled by the menu
    // scale.
    for (const SliderSpec& spec : {
             SliderSpec{SEL(OptionsMenu, sliderCallbackMusic), audio->backgroundMusicVolume(), 186, &music_},
             SliderSpec{SEL(OptionsMenu, sliderCallbackEffects), audio->effectsVolume(), 150, &effects_},
         }) {
        Ref<Slider> slider = Slider::sliderWithTarget(this, spec.selector, int(208 * s));
        // A slider that cannot be made is skipped, and its slot stays null.
        if (!slider) continue;
        slider->setValue(spec.value);
        slider->setPosition(CGPoint{size.width / 2 + 64 * s, spec.y * s});
        slider->setLiveDragging(true);
        addChild(slider.get());
        *spec.slot = slider.get();
    }
    return true;
}

void OptionsMenu::sliderCallbackMusic(platform::Object* sender) {
    float value = thumbValue(sender);
    GameSounds::player()->setBackgroundMusicVolume(value);
    platform::UserDefaults::standardUserDefaults()->setFloat(value, "kMusicVolume");
}

void OptionsMenu::sliderCallbackEffects(platform::Object* sender) {
    float value = thumbValue(sender);
    GameSoundsPlayer* audio = GameSounds::player();
    audio->setEffectsVolume(value);
    platform::UserDefaults::standardUserDefaults()->setFloat(value, "kEffectsVolume");
    // Stops the sample from the previous move, so fast drags do not stack copies of it.
    if (effectId_ != 0) audio->stopEffect(effectId_);
    effectId_ = audio->playEffect("sfx_volume_option.mp3");
}

void OptionsMenu::onSave(platform::Object*) {
    // Stops the volume sample before the button sound and the fade to the main menu.
    if (effectId_ != 0) GameSounds::player()->stopEffect(effectId_);
    GameSounds::buttonPressed();
    game::fadeTo(MainMenu::scene());
}
