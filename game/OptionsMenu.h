// The options screen: music and effects volume sliders and a save button. Each slider move applies its
// volume and stores it in the user defaults at once; an effects move restarts the volume sample, so at
// most one plays. Save stops the sample and returns to the main menu; there is no cancel. Main thread only.
#pragma once

#include <cstdint>

#include "engine/CCLayer.h"
#include "engine/CCScene.h"

class Slider;

class OptionsMenu : public CCLayer {
public:
    static platform::Ref<CCScene> scene();
    // Writes the user defaults, then drops the textures nothing holds.
    ~OptionsMenu() override;
    bool init() override;

    void onSave(platform::Object* sender);
    // The sender is the slider's thumb.
    void sliderCallbackMusic(platform::Object* sender);
    void sliderCallbackEffects(platform::Object* sender);

    Slider* musicSlider() const { return music_; }
    Slider* effectsSlider() const { return effects_; }
    // The volume sample playing, 0 while none was started.
    uint32_t effectId() const { return effectId_; }

private:
    Slider* music_ = nullptr;
    Slider* effects_ = nullptr;
    uint32_t effectId_ = 0;
};
